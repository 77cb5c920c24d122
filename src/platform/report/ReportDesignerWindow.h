#pragma once

#include "platform/report/ReportCursor.h"
#include "platform/report/ReportDataSets.h"

#include <QByteArray>
#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace report {

struct PreparedReport;

// The designer: a modal editor of the template's source with a check, a
// preview over the offered datasets (a window the designer owns, so that it
// takes clicks while the designer blocks the rest) and a save that closes it accepted
// (the caller stores document() back). It opens on any source, one that
// does not load included, and shows what is wrong with it; a source that
// does not check cannot be saved. Every other way out ("Cerrar", Escape,
// the close box, the program ending) with a changed source asks first.
class ReportDesignerWindow : public QDialog {
    Q_OBJECT
public:
    // The answers to leaving with a changed source, as the dialog seam
    // gives them; Escape and Enter keep editing.
    enum LeaveAnswer { KeepEditing = 0, Drop = 1, Store = 2 };

    // problem: why the source did not load ("" when it did).
    ReportDesignerWindow(const QByteArray &document, const ReportDataSets &dataSets, NumberFormatter formatNumber,
                         std::function<void(const PreparedReport &, QWidget *owner)> showPreview,
                         const QString &problem = {},
                         QWidget *parent = nullptr);

    QByteArray document() const;
    // What "Guardar" hands the checked document to before the designer
    // closes; false keeps it open. Unset, the designer just closes accepted.
    void setStore(std::function<bool(const QByteArray &)> store) { m_store = std::move(store); }
    // Whether "Guardar" handed the document to the store and it was taken.
    bool stored() const { return m_stored; }
    // The document as the template holds it (by default the one the designer
    // opened on; an import opens on another): a source that differs from it
    // is a change the designer asks about before it closes.
    void setStoredDocument(const QByteArray &document);
    bool changed() const;
    // Runs when the designer closes leaving the document unstored (nothing
    // changed, or the change dropped), before anything else closes.
    void setLeftUnstored(std::function<void()> left) { m_leftUnstored = std::move(left); }
    QPlainTextEdit *editor() const { return m_editor; }
    // The problem shown above the source; empty when there is none.
    QString problem() const;

    // The button actions; each reports through the dialog seam. The check
    // reads the source and what it reads from the offered datasets.
    bool check();
    void preview();
    void save();

    // The way out of every way but "Guardar": with a changed source, the
    // user stores it, drops it or goes on editing.
    void reject() override;

private:
    void showProblem(const QString &problem, int line);

    ReportDataSets m_dataSets;
    NumberFormatter m_formatNumber;
    std::function<void(const PreparedReport &, QWidget *owner)> m_showPreview;
    std::function<bool(const QByteArray &)> m_store;
    std::function<void()> m_leftUnstored;
    bool m_stored = false;
    // The stored document as the editor shows a text.
    QString m_storedText;
    QLabel *m_problem;
    QPlainTextEdit *m_editor;
};

} // namespace report
