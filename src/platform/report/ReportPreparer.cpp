/*
 * Lays a template's bands out on pages by moving a vertical position m_y down each page. Preparer
 * places the detail bands once per main record, runs each sub-detail's rows after them, then the
 * summary, opening a new page whenever a band would cross the footer line. startPage and endPage
 * put titles, headers and footers in place, and draw turns each band item into a PreparedItem at
 * the band's offset on the current page. Dataset cursors are made on demand and kept in one map
 * keyed by upper-cased name, with the empty key for the main dataset, so every field item of a
 * dataset reads the row last set on its cursor. Page-number texts are recorded by position and
 * filled after the last page.
 */
#include "platform/report/ReportPreparer.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DateTimeFormat.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

#include <map>
#include <memory>

namespace report {

namespace {

using BandKind = ReportBand::Kind;

class Preparer {
public:
    // The date is fixed once, so every date item shows the same instant; a cursor is opened for
    // every dataset the template names, so a missing one throws ReportError before any page is
    // laid out.
    Preparer(const ReportTemplate &t, const ReportDataSets &dataSets, const PrepareOptions &options)
        : m_t(t), m_dataSets(dataSets), m_options(options),
          m_now(options.now.isValid() ? options.now : QDateTime::currentDateTime())
    {
        for (const QString &name : t.dataSetNames())
            cursor(name);
        // All page footer bands are stacked, so their total height is reserved at the bottom of
        // every page.
        for (const ReportBand &b : t.bands)
            if (b.kind == BandKind::PageFooter)
                m_footerHeight += b.height;
    }

    PreparedReport run()
    {
        QList<const ReportBand *> details;
        QList<const ReportBand *> subDetails;
        for (const ReportBand &b : m_t.bands) {
            if (b.kind == BandKind::Detail)
                details.append(&b);
            else if (b.kind == BandKind::SubDetail)
                subDetails.append(&b);
        }

        // The first detail band decides how many records there are: its own dataset, or the main
        // one when it names none.
        ReportCursor *main = nullptr;
        if (!details.isEmpty())
            main = details.first()->dataSet.isEmpty() ? mainCursor() : cursor(details.first()->dataSet);
        // With no detail cursor the body is laid out once.
        const int records = main ? main->count() : 1;

        PreparedReport out;
        out.title = m_t.title;
        out.margins = m_t.margins;
        // An empty report, unless the template prints it anyway, has a title and margins but no
        // pages.
        if (records == 0 && !m_t.printIfEmpty)
            return out;

        startPage();
        if (details.isEmpty()) {
            // Without detail bands the sub-details run once, each over all its rows, with no
            // master to link to.
            for (const ReportBand *sub : subDetails)
                runSubDetail(*sub, nullptr);
        } else {
            for (int r = 0; r < records; ++r) {
                // Setting the row moves the shared cursor, so field items of the detail bands and
                // the sub-detail link key both read this record.
                if (main)
                    main->setRow(r);
                for (const ReportBand *d : details)
                    place(*d);
                for (const ReportBand *sub : subDetails)
                    runSubDetail(*sub, main);
            }
        }
        // Summary bands come after all records, each placed like a detail so it may open a new
        // page.
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::Summary)
                place(b);
        endPage();
        // Runs after the final footer, once the page count can no longer change.
        fillPageNumbers();
        out.pages = m_pages;
        return out;
    }

private:
    ReportCursor *mainCursor()
    {
        if (!m_dataSets.mainDataSet())
            return nullptr;
        // The main dataset's cursor lives under the empty key; null rather than an error when no
        // main dataset is registered.
        auto &slot = m_cursors[QString()];
        if (!slot)
            slot = std::make_unique<ReportCursor>(*m_dataSets.mainDataSet());
        return slot.get();
    }

    ReportCursor *cursor(const QString &name)
    {
        if (name.isEmpty()) {
            ReportCursor *main = mainCursor();
            if (!main)
                throw ReportError(QStringLiteral("La plantilla lee el conjunto de datos principal, que no se ha indicado."));
            return main;
        }
        // Upper-casing makes names that differ only in case share one cursor, and so one current
        // row.
        auto &slot = m_cursors[name.toUpper()];
        if (!slot) {
            ds::DataSet *dataSet = m_dataSets.find(name);
            if (!dataSet)
                throw ReportError(QStringLiteral("La plantilla usa el conjunto de datos \"%1\", que no está disponible.").arg(name));
            slot = std::make_unique<ReportCursor>(*dataSet, m_dataSets.hiddenFields(name));
        }
        return slot.get();
    }

    const ReportBand *subHeaderOf(const ReportBand &sub) const
    {
        // The first sub-header band of the same dataset, compared without case, heads the rows.
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::SubHeader && b.dataSet.compare(sub.dataSet, Qt::CaseInsensitive) == 0)
                return &b;
        return nullptr;
    }

    void runSubDetail(const ReportBand &sub, ReportCursor *master)
    {
        ReportCursor *rows = cursor(sub.dataSet);
        const ReportBand *header = subHeaderOf(sub);
        const double headerHeight = header ? header->height : 0;
        // Rows are filtered only when there is a master and both link fields are named; otherwise
        // every row of the dataset is drawn.
        const bool linked = master && !sub.linkField.isEmpty() && !sub.masterField.isEmpty();
        const QVariant key = linked ? master->value(sub.masterField) : QVariant();
        bool first = true;
        // -1 matches no page, so the first drawn row counts as the start of a page; onPage counts
        // the rows drawn on the current page.
        int page = -1;
        int onPage = 0;
        for (int r = 0; r < rows->count(); ++r) {
            rows->setRow(r);
            if (linked && rows->value(sub.linkField) != key)
                continue;
            // A new page when the rows start on one of their own, when this
            // page holds its rows, or when the row (under its titles, for
            // the first) does not fit; a row taller than a whole page is
            // drawn where it is, so the layout always ends.
            const bool atTop = m_y <= topOfBody() + 1e-9;
            // Full only when the last row was drawn on this same page and the count has reached
            // the limit.
            const bool full = page == m_pages.size() && sub.rowsPerPage > 0 && onPage >= sub.rowsPerPage;
            // For the first row the header's height is added: a 5 mm band under a 10 mm header
            // needs 15 mm left above the limit.
            if (!atTop && ((first && sub.newPage) || full || !fits(sub.height + (first ? headerHeight : 0))))
                newPage();
            // The header goes above the first row and again at the top of each page the rows spill
            // onto.
            if (header && (first || page != m_pages.size()))
                draw(*header);
            if (page != m_pages.size()) {
                page = int(m_pages.size());
                onPage = 0;
            }
            draw(sub);
            ++onPage;
            first = false;
        }
    }

    // The tiny tolerance lets a band ending exactly on the limit fit despite floating-point
    // rounding.
    bool fits(double height) const { return m_y + height <= bottomLimit() + 1e-9; }
    double bottomLimit() const { return m_t.pageSize.height() - m_t.margins.bottom() - m_footerHeight; }

    void startPage()
    {
        // Every page takes the template's page size; after the append a size of 1 means this is
        // the first page, the only one with the title.
        m_pages.append(PreparedPage{m_t.pageSize, {}});
        m_y = m_t.margins.top();
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::Title && m_pages.size() == 1)
                draw(b);
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::PageHeader)
                draw(b);
    }

    void endPage()
    {
        // Footers are drawn from the bottom limit down, in template order.
        m_y = m_t.pageSize.height() - m_t.margins.bottom() - m_footerHeight;
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::PageFooter)
                draw(b);
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // A band that does not fit goes to the next page; one taller than a
    // whole page is drawn where it is, so the layout always ends.
    void place(const ReportBand &band)
    {
        // The top-of-body test stops a band taller than a page from opening empty pages without
        // end.
        if (!fits(band.height) && m_y > topOfBody() + 1e-9)
            newPage();
        draw(band);
    }

    double topOfBody() const
    {
        // Must add the same bands startPage draws, so a page that has only its title and headers
        // counts as at its top.
        double top = m_t.margins.top();
        for (const ReportBand &b : m_t.bands)
            if (b.kind == BandKind::PageHeader || (b.kind == BandKind::Title && m_pages.size() == 1))
                top += b.height;
        return top;
    }

    void draw(const ReportBand &band)
    {
        for (const ReportItem &item : band.items) {
            PreparedItem p;
            // Item rectangles are relative to their band: shifted by the left margin and the
            // band's position on the page.
            p.rect = item.rect.translated(m_t.margins.left(), m_y);
            p.fontFamily = item.fontFamily.isEmpty() ? m_t.fontFamily : item.fontFamily;
            p.fontSize = item.fontSize > 0 ? item.fontSize : m_t.fontSize;
            p.bold = item.bold;
            p.italic = item.italic;
            p.alignment = item.alignment;
            p.lineWidth = item.lineWidth;
            p.shrinkToFit = item.shrinkToFit;
            switch (item.kind) {
            case ReportItem::Kind::Text:
                p.text = item.text;
                break;
            case ReportItem::Kind::Field: {
                const ReportCursor *rows = cursor(item.dataSet);
                p.text = rows->text(item.field, item.mask, m_options.formatNumber);
                // The raw value is kept only when the field is a number or a date, and its mask
                // only then.
                p.value = rows->numberOrDate(item.field);
                if (p.value.isValid())
                    p.mask = item.mask;
                break;
            }
            case ReportItem::Kind::PageNumber:
                p.text = item.text;
                // The page index and the item's index, taken before the append, let
                // fillPageNumbers find this text once the total is known.
                m_pageNumbers.append({int(m_pages.size()) - 1, int(m_pages.last().items.size())});
                break;
            case ReportItem::Kind::Date:
                // The item's text is the date's format, applied to the fixed instant.
                p.text = ds::formatDateTime(item.text, m_now);
                break;
            case ReportItem::Kind::Line:
                p.kind = PreparedItem::Kind::Line;
                break;
            case ReportItem::Kind::Box:
                p.kind = PreparedItem::Kind::Box;
                break;
            case ReportItem::Kind::Picture:
                p.kind = PreparedItem::Kind::Picture;
                p.picture = item.picture;
                break;
            }
            m_pages.last().items.append(p);
        }
        // The position moves by the band's height whether or not it has items.
        m_y += band.height;
    }

    void fillPageNumbers()
    {
        const QString total = QString::number(m_pages.size());
        for (const auto &[page, index] : m_pageNumbers) {
            QString &text = m_pages[page].items[index].text;
            // "Página %1 de %2" on the second of five pages becomes "Página 2 de 5".
            text.replace(QStringLiteral("%1"), QString::number(page + 1));
            text.replace(QStringLiteral("%2"), total);
        }
    }

    const ReportTemplate &m_t;
    const ReportDataSets &m_dataSets;
    const PrepareOptions &m_options;
    const QDateTime m_now;
    std::map<QString, std::unique_ptr<ReportCursor>> m_cursors;
    QList<PreparedPage> m_pages;
    QList<QPair<int, int>> m_pageNumbers;
    double m_y = 0;
    double m_footerHeight = 0;
};

} // namespace

PreparedReport prepareReport(const ReportTemplate &reportTemplate, const ReportDataSets &dataSets,
                             const PrepareOptions &options)
{
    return Preparer(reportTemplate, dataSets, options).run();
}

} // namespace report
