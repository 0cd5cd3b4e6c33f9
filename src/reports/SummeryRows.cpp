// The row writer of the summary's HTML-table sections.
#include "reports/SummeryRows.h"

#include "reports/HtmlText.h"
#include "reports/SummeryFrame.h"
#include "sheets/stock/SheetWalk.h"

namespace Summary {

// WriteRows builds the section's HTML in one pass: WalkTable reports each cell and each row end,
// and every row gets its start just before its first output.
QString WriteRows(const QString& table, const RowStyle& style, const CellWriter& cell)
{
    QString body;
    // This is -1 so that the first call always writes a row start, whatever its row number.
    int opened = -1;
    // This opens a row at most once. Row 0 gets the heading and the first-row start, and any other
    // row gets the later-row start.
    const auto open = [&](int row) {
        if (opened == row)
            return;
        if (row == 0)
            body += style.heading + style.firstRowStart;
        else
            body += style.rowStart;
        opened = row;
    };
    Sheet::WalkTable(
        table,
        [&](int row, int column, const QString& value) {
            open(row);
            body += cell(row, column, value);
        },
        [&](int row) {
            // A row that had no cells still gets its start here, so every rowEnd follows a start.
            open(row);
            body += style.rowEnd;
        });
    return body;
}

QString Cell(const char* prefix, const QString& value, const char* suffix)
{
    return QString::fromLatin1(prefix) + HtmlEscape(value) + QString::fromLatin1(suffix) + QLatin1String(CrLf);
}

} // namespace Summary
