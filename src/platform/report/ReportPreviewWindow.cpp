/*
 * Shows a prepared report in a window of its own: the current page at the chosen zoom, a column of
 * thumbnails, a text search with its results, and buttons to page, zoom, print, set the printer up
 * and load a saved report. setReport replaces the whole report and rebuilds thumbnails, results
 * and the current page; showPage and setZoom both end in refreshPage, which renders the page again
 * through drawPage and keeps the paging buttons and the thumbnail selection in step. The printer
 * is made on first use and kept, so page setup carries over to printing. Buttons are looked up
 * again by object name, so the names given at construction are what later enabling relies on.
 */
#include "platform/report/ReportPreviewWindow.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPrint.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace report {

namespace {

// Screen dots per millimetre at zoom 1.
constexpr double kScreenDotsPerMm = 96 / 25.4;
// An A4 page of 210 x 297 mm renders at 105 x 149 dots, inside the 110 x 150 icon size.
constexpr double kThumbnailDotsPerMm = 0.5;

} // namespace

ReportPreviewWindow::ReportPreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_buttonBar(new QHBoxLayout)
    , m_scroll(new QScrollArea(this))
    , m_pageView(new QLabel(this))
    , m_pageInfo(new QLabel(this))
    , m_thumbnails(new QListWidget(this))
    , m_searchText(new QLineEdit(this))
    , m_results(new QListWidget(this))
    , m_status(new QStatusBar(this))
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    // Two rows of buttons, paging and zoom above, the rest below, so the
    // window fits a small screen.
    auto *navigation = new QHBoxLayout;
    struct Button {
        const char *caption;
        const char *name;
        std::function<void()> action;
        // Navigation buttons go to the top row; the rest go to the action bar through addButton.
        bool navigation = false;
    };
    const Button buttons[] = {
        {"<<", "Primera", [this] { firstPage(); }, true},
        {"<", "Anterior", [this] { previousPage(); }, true},
        {">", "Siguiente", [this] { nextPage(); }, true},
        {">>", "Ultima", [this] { lastPage(); }, true},
        {"Ir a la página...", "IrPagina",
         [this] {
             bool ok = false;
             // The upper bound is at least 1, so the dialog has a valid range even with no pages.
             const int page = QInputDialog::getInt(this, QStringLiteral("Ir a la página"), QStringLiteral("Página:"),
                                                   m_page, 1, qMax(1, pageCount()), 1, &ok);
             if (ok)
                 showPage(page);
         },
         true},
        {"+", "Ampliar", [this] { setZoom(m_zoom * 1.25); }, true},
        {"-", "Reducir", [this] { setZoom(m_zoom / 1.25); }, true},
        {"Ancho", "AjustarAncho", [this] { zoomToWidth(); }, true},
        {"Config. Impresora", "ConfigImpresora", [this] { printerSetup(); }},
        {"Imprimir", "Imprimir", [this] { print(); }},
        {"Cargar", "Cargar",
         [this] {
             ui::FileDialogRequest request;
             request.title = QStringLiteral("Cargar informe");
             request.filter = QStringLiteral("Fichero QuickReport(*.QRP)|*.QRP");
             if (const auto answer = ui::runFileDialog(request, this))
                 loadPageFile(answer->fileName);
         }},
        {"Cancelar", "Cancelar", [] {}},
    };
    for (const Button &b : buttons) {
        QPushButton *button = nullptr;
        if (!b.navigation) {
            button = addButton(QString::fromUtf8(b.caption), QLatin1String(b.name));
        } else {
            button = new QPushButton(QString::fromUtf8(b.caption), this);
            button->setObjectName(QLatin1String(b.name));
            navigation->addWidget(button);
            // The arrows and signs need no more than their text.
            if (button->text().size() <= 2)
                button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 12);
        }
        // The action is copied into the slot, since the buttons array ends with the constructor.
        connect(button, &QPushButton::clicked, this, ui::guarded([action = b.action](bool) { action(); }));
    }
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("Cerrar"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it as "Cerrar" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addLayout(navigation);
    top->addWidget(m_pageInfo);
    top->addStretch();
    top->addWidget(close);
    auto *actions = new QHBoxLayout;
    actions->addLayout(m_buttonBar);
    actions->addStretch();

    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    m_thumbnails->setObjectName(QStringLiteral("Miniaturas"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setIconSize(QSize(110, 150));
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which is ignored.
        if (row >= 0)
            showPage(row + 1);
    });

    m_searchText->setObjectName(QStringLiteral("BuscarTexto"));
    m_searchText->setPlaceholderText(QStringLiteral("Buscar texto"));
    auto *search = new QPushButton(QStringLiteral("Buscar"), this);
    search->setObjectName(QStringLiteral("Buscar"));
    connect(search, &QPushButton::clicked, this, ui::guarded([this](bool) { find(m_searchText->text()); }));
    // Enter in the search field takes the same path as the button.
    connect(m_searchText, &QLineEdit::returnPressed, search, &QPushButton::click);
    m_results->setObjectName(QStringLiteral("ResultadosBusqueda"));
    connect(m_results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toInt()); });

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(QStringLiteral("Miniaturas"), side));
    sideLayout->addWidget(m_thumbnails, 3);
    sideLayout->addWidget(m_searchText);
    sideLayout->addWidget(search);
    sideLayout->addWidget(new QLabel(QStringLiteral("Resultados de la búsqueda"), side));
    sideLayout->addWidget(m_results, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(actions);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    // Nothing but paging and zoom works until a report is set; button finds these by the object
    // names given above.
    for (const char *name : {"ConfigImpresora", "Imprimir", "Cargar", "IrPagina", "Cancelar"})
        button(QLatin1String(name))->setEnabled(false);
    resize(1000, 750);
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

ReportPreviewWindow *ReportPreviewWindow::showReport(const PreparedReport &report, QWidget *owner)
{
    auto *window = new ReportPreviewWindow(owner);
    // The window frees itself when closed; the caller's pointer is no longer valid after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setReport(report);
    window->showFitted();
    return window;
}

void ReportPreviewWindow::showFitted()
{
    // Maximised on the screen's free area, and never larger than it where
    // the system does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size()));
    showMaximized();
}

QPushButton *ReportPreviewWindow::addButton(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    m_buttonBar->addWidget(b);
    return b;
}

QPushButton *ReportPreviewWindow::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void ReportPreviewWindow::setReport(const PreparedReport &report)
{
    m_report = report;
    // Reset before the thumbnails are rebuilt, so nothing refers to the old report's page.
    m_page = 0;
    setWindowTitle(QStringLiteral("Vista previa del informe : ") + report.title);
    // Old results point at pages of the report being replaced.
    m_results->clear();
    // The thumbnails must exist before showPage selects the current one.
    refreshThumbnails();
    showPage(1);
    pagesAvailable();
}

void ReportPreviewWindow::pagesAvailable()
{
    for (const char *name : {"ConfigImpresora", "Imprimir", "Cargar", "IrPagina"})
        button(QLatin1String(name))->setEnabled(true);
    button(QStringLiteral("Cancelar"))->setEnabled(false);
}

void ReportPreviewWindow::showPage(int page)
{
    if (pageCount() == 0) {
        m_page = 0;
    } else {
        // Asking for page 9 of 5 shows page 5; a report with no pages shows page 0, meaning none.
        m_page = qBound(1, page, pageCount());
    }
    refreshPage();
}

void ReportPreviewWindow::setZoom(double zoom)
{
    // Zoom stays between a tenth and eight times the screen size.
    m_zoom = qBound(0.1, zoom, 8.0);
    refreshPage();
}

void ReportPreviewWindow::zoomToWidth()
{
    if (m_page == 0)
        return;
    const double width = m_report.pages[m_page - 1].size.width() * kScreenDotsPerMm;
    // A 210 mm page is 793.7 screen dots wide at zoom 1; a viewport of 820 leaves 800 after the
    // 20-dot allowance, giving a zoom of about 1.008.
    setZoom((m_scroll->viewport()->width() - 20) / width);
}

QImage ReportPreviewWindow::renderPage(int page, double dotsPerMm) const
{
    // Pages are numbered from 1.
    const PreparedPage &p = m_report.pages.at(page - 1);
    // Each side is at least one dot, so a page of zero size still gives an image to paint on.
    QImage image(qMax(1, qRound(p.size.width() * dotsPerMm)), qMax(1, qRound(p.size.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, p, dotsPerMm);
    return image;
}

void ReportPreviewWindow::refreshPage()
{
    for (const char *name : {"Primera", "Anterior"})
        button(QLatin1String(name))->setEnabled(m_page > 1);
    for (const char *name : {"Siguiente", "Ultima"})
        button(QLatin1String(name))->setEnabled(m_page > 0 && m_page < pageCount());
    if (m_page == 0) {
        m_pageView->clear();
        m_pageInfo->setText(QStringLiteral("Sin páginas"));
        return;
    }
    m_pageView->setPixmap(QPixmap::fromImage(renderPage(m_page, kScreenDotsPerMm * m_zoom)));
    m_pageInfo->setText(QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
    // Without the blocker, selecting the row would call showPage again through currentRowChanged.
    const QSignalBlocker blocker(m_thumbnails);
    m_thumbnails->setCurrentRow(m_page - 1);
}

void ReportPreviewWindow::refreshThumbnails()
{
    // Every page is rendered again at thumbnail size, with the list's signals blocked while it is
    // rebuilt.
    const QSignalBlocker blocker(m_thumbnails);
    m_thumbnails->clear();
    for (int p = 1; p <= pageCount(); ++p)
        m_thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(renderPage(p, kThumbnailDotsPerMm))),
                                                  QString::number(p)));
}

QList<int> ReportPreviewWindow::find(const QString &text)
{
    m_results->clear();
    QList<int> pages;
    if (text.isEmpty())
        return pages;
    for (int p = 1; p <= pageCount(); ++p) {
        const QStringList lines = m_report.pages[p - 1].text().split(QLatin1Char('\n'));
        for (const QString &line : lines)
            if (line.contains(text, Qt::CaseInsensitive)) {
                if (!pages.contains(p))
                    pages.append(p);
                auto *item = new QListWidgetItem(QStringLiteral("Página %1: %2").arg(p).arg(line.trimmed()), m_results);
                item->setData(Qt::UserRole, p);
            }
    }
    if (pages.isEmpty()) {
        m_status->showMessage(QStringLiteral("No se ha encontrado \"%1\"").arg(text));
        return pages;
    }
    int target = pages.first();
    // Goes to the first match at or after the current page, else back to the first: with matches
    // on pages 2 and 7, from page 5 it shows 7 and from page 8 it shows 2.
    for (int p : pages)
        if (p >= m_page) {
            target = p;
            break;
        }
    showPage(target);
    return pages;
}

QPrinter &ReportPreviewWindow::printer()
{
    if (!m_printer) {
        // Made once and kept, so choices in page setup and printing carry over between uses.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(m_report.title);
    }
    return *m_printer;
}

void ReportPreviewWindow::print()
{
    QPrintDialog dialog(&printer(), this);
    dialog.setMinMax(1, qMax(1, pageCount()));
    ui::DialogRequest request;
    request.kind = QStringLiteral("QPrintDialog");
    request.caption = QStringLiteral("Imprimir");
    request.run = [&] { return dialog.exec(); };
    if (ui::showDialog(request) != QDialog::Accepted)
        return;
    // Without a page range chosen, 0 and 0 ask for every page.
    const bool range = printer().printRange() == QPrinter::PageRange;
    printReport(m_report, printer(), range ? printer().fromPage() : 0, range ? printer().toPage() : 0);
}

void ReportPreviewWindow::printerSetup()
{
    // Works on the same printer object that print uses, so these settings apply to the next print.
    QPageSetupDialog dialog(&printer(), this);
    ui::DialogRequest request;
    request.kind = QStringLiteral("QPageSetupDialog");
    request.caption = QStringLiteral("Config. Impresora");
    request.run = [&] { return dialog.exec(); };
    ui::showDialog(request);
}

void ReportPreviewWindow::loadPageFile(const QString &fileName)
{
    try {
        setReport(PreparedReport::load(fileName));
    } catch (const ReportError &e) {
        // When loading fails the message is shown and the report on display stays as it was.
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace report
