#pragma once

#include "platform/report/PreparedReport.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollArea;
class QStatusBar;

namespace report {

// The platform's preview of a prepared report: paging, zoom, thumbnails,
// search, printing with printer setup, loading a page file. The program's
// own preview adds saving and sending on top (the hooks at the end).
class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    // Opens a window of its own, maximised, freed when it closes (or with
    // its owner, when it has one).
    static ReportPreviewWindow *showReport(const PreparedReport &report, QWidget *owner = nullptr);
    // Shows it maximised within the screen's available area.
    void showFitted();

    // The report is complete when it is given: the page-available handling
    // runs once.
    void setReport(const PreparedReport &report);
    const PreparedReport &report() const { return m_report; }

    int pageCount() const { return int(m_report.pages.size()); }
    // 1-based; 0 without pages.
    int currentPage() const { return m_page; }
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }

    // Scale of the page on screen: 1 is its size at 96 dots per inch.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomToWidth();

    // The pages whose text holds the text (ignoring case), listed in the
    // results; the first at or after the current page is shown.
    QList<int> find(const QString &text);

    // Printing asks for the printer (and its copies) through the dialog seam.
    virtual void print();
    void printerSetup();
    // Shows a page file saved before; errors reported.
    void loadPageFile(const QString &fileName);

    // The page as shown (for a screenshot or a test).
    QImage renderPage(int page, double dotsPerMm) const;

    QPushButton *button(const QString &name) const;
    QStatusBar *statusBar() const { return m_status; }

protected:
    // Runs when the pages are there; enables what needs a complete report.
    virtual void pagesAvailable();
    // Where the program's preview adds its own buttons.
    QLayout *buttonBar() const { return m_buttonBar; }
    QPushButton *addButton(const QString &caption, const QString &name);

private:
    void refreshPage();
    void refreshThumbnails();
    QPrinter &printer();

    PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    std::unique_ptr<QPrinter> m_printer;

    QLayout *m_buttonBar;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
    QLabel *m_pageInfo;
    QListWidget *m_thumbnails;
    QLineEdit *m_searchText;
    QListWidget *m_results;
    QStatusBar *m_status;
};

} // namespace report
