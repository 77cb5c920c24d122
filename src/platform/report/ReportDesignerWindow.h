#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace report {

class LoadedReport;
struct PreparedReport;

// The designer: a modal editor of the template's source with a check, a
// preview over the offered datasets and a save that closes it accepted
// (the caller stores document() back). A source that does not check cannot
// be saved.
class ReportDesignerWindow : public QDialog {
    Q_OBJECT
public:
    ReportDesignerWindow(const LoadedReport &loaded, std::function<void(const PreparedReport &)> showPreview,
                         QWidget *parent = nullptr);

    QByteArray document() const;
    QPlainTextEdit *editor() const { return m_editor; }

    // The button actions; each reports through the dialog seam.
    bool check();
    void preview();
    void save();

private:
    const LoadedReport &m_loaded;
    std::function<void(const PreparedReport &)> m_showPreview;
    QPlainTextEdit *m_editor;
};

} // namespace report
