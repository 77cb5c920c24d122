/*
 * Groups a prepared page's non-blank text items into lines. The cells are sorted by top, and a new
 * line starts when a cell's top is more than 1 mm below the current line's top. Each line is then
 * ordered left to right.
 */
#include "platform/report/TextLines.h"

#include "platform/report/PreparedReport.h"

#include <algorithm>

namespace report {

QList<TextLine> textLines(const PreparedPage &page)
{
    QList<TextCell> cells;
    for (const PreparedItem &item : page.items)
        if (item.kind == PreparedItem::Kind::Text && !item.text.trimmed().isEmpty())
            cells.append(TextCell{item.rect, item.text, item.alignment, item.value, item.mask});
    // stable_sort keeps the page's item order among cells with equal tops.
    std::stable_sort(cells.begin(), cells.end(), [](const TextCell &a, const TextCell &b) {
        return a.rect.top() < b.rect.top();
    });
    QList<TextLine> lines;
    for (const TextCell &cell : cells) {
        // The gap is measured from the line's first top, not the previous cell's. Tops 10, 10.6
        // and 11.2: the third is 1.2 below 10, so it starts a new line.
        if (lines.isEmpty() || cell.rect.top() - lines.last().top > 1.0)
            lines.append(TextLine{cell.rect.top(), {}});
        lines.last().cells.append(cell);
    }
    for (TextLine &line : lines)
        std::stable_sort(line.cells.begin(), line.cells.end(), [](const TextCell &a, const TextCell &b) {
            return a.rect.left() < b.rect.left();
        });
    return lines;
}

} // namespace report
