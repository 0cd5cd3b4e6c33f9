// Element walk shared by every HTML sheet builder.
#include "sheets/stock/SheetWalk.h"

#include "sheets/stock/SheetText.h"

namespace Sheet {

int WalkElements(const QString& text, const QString& open, const QString& close,
                 const std::function<void(const QString& element)>& each, OpenEnd openEnd)
{
    int count = 0;
    qsizetype from = 1;
    // Every element moves the search on, so one pass per character is a firm bound.
    for (qsizetype pass = 0; pass <= text.size(); ++pass) {
        const qsizetype start = Find(text, open, from);
        if (start == 0)
            break;
        const qsizetype end = Find(text, close, start);
        if (end == 0 && openEnd == OpenEnd::EndsWalk)
            break;
        each(Take(text, start, end)); // a missing close gives end 0: error 5
        ++count;
        from = end;
    }
    return count;
}

void WalkTable(const QString& table,
               const std::function<void(int row, int cell, const QString& value)>& cell,
               const std::function<void(int row)>& rowEnd)
{
    int row = 0;
    WalkElements(table, QStringLiteral("<tr"), QStringLiteral("</tr>"), [&](const QString& rowText) {
        int index = 0;
        WalkElements(rowText, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString& cellText) {
            cell(row, index++, CellValue(cellText));
        });
        if (rowEnd)
            rowEnd(row);
        ++row;
    });
}

} // namespace Sheet
