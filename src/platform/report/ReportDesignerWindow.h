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
// does not check cannot be saved.
class ReportDesignerWindow : public QDialog {
    Q_OBJECT
public:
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
    QPlainTextEdit *editor() const { return m_editor; }
    // The problem shown above the source; empty when there is none.
    QString problem() const;

    // The button actions; each reports through the dialog seam. The check
    // reads the source and what it reads from the offered datasets.
    bool check();
    void preview();
    void save();

private:
    void showProblem(const QString &problem, int line);

    ReportDataSets m_dataSets;
    NumberFormatter m_formatNumber;
    std::function<void(const PreparedReport &, QWidget *owner)> m_showPreview;
    std::function<bool(const QByteArray &)> m_store;
    bool m_stored = false;
    QLabel *m_problem;
    QPlainTextEdit *m_editor;
};

} // namespace report
