// Insider trades and quarterly filings: a table cut from the marker to the page's end,
// walked row by row into a grid that grows one row per page row, with one link column
// whose address waits in a hidden column of the same row.
#include "sheets/stock/StockSheets.h"

#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"
#include "stocks/Stock.h"

using namespace Sheet;

namespace {

// From the marker up to the page's "</html".
QString CutToPageEnd(const QString& page, const QString& marker)
{
    const qsizetype at = Find(page, marker);
    return Take(page, at, Find(page, QStringLiteral("</html"), at));
}

// Walks the table into rows from `firstRow`; `write` places one cell value and returns
// the column it went to, or -1 when the cell took no column.
void FillRows(FlexGrid* g, const QString& table, int firstRow, int linkColumn,
              const std::function<int(int row, int col, const QString& value)>& write)
{
    int row = firstRow;
    int col = 0;
    WalkTable(
        table,
        [&](int, int, const QString& value) {
            const int placed = write(row, col, value);
            if (placed < 0)
                return;
            if (placed == linkColumn)
                StyleCell(g, row, placed, LinkLook);
            ++col;
        },
        [&](int) {
            ++row;
            col = 0;
            g->AddItem(QString());
        });
}

void BuildInsiderTrades(Build& b)
{
    const QString cut = CutToPageEnd(b.Page(), QStringLiteral("Insider Trades"));
    QString table = GetTable(cut, 4);
    // A page without its trades table is no sheet, not an empty one.
    if (table.isEmpty())
        RaiseError(VbErr::InvalidCall, QStringLiteral("FG_IT"), QStringLiteral("No trades table"));
    table = ReplaceChain(std::move(table), {{"\t", " "},
                                 {"TD", "td"},
                                 {"Td", "td"},
                                 {"TR", "tr"},
                                 {"TH", "th"},
                                 {"<td><a href=\"", "<td>"},
                                 {".html\">", ".html></td><td>"}});

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    b.LockGrid();
    Prepare(g, 3, 8, White, 1);
    g->setRowHeight(0, unit);

    FillRows(g, table, 1, 2, [g](int row, int col, const QString& value) {
        g->setTextMatrix(row, col, value);
        return col;
    });

    SetColumnAlignments(g, {4, 1, 1, 1, 4, 1, 7, 7});
    StyleRow(g, 0, {.align = 4});
    g->setTopRow(1);
    g->setTextMatrix(1, 2, CurrentStockName() + QStringLiteral("\r\nInsider Trades"));
    StyleCell(g, 1, 2, {.align = 4, .bold = true, .textStyle = 3, .back = White});
    g->setRowHeight(0, unit);
    g->setRowHeight(1, 3 * unit);
    HideLastRows(g, 2);
    SetColumnWidths(g, {13, 0, 30, 12, 10, 10, 10, 12});
    SetColumnHeaders(g, {"Date", "", "Name", "Action", "Shares", "Type", "Price", "Value"});
}

void BuildFilings(Build& b)
{
    const QString cut = ReplaceChain(CutToPageEnd(b.Page(), QStringLiteral("Sort By")),
                                     {{"\t", " "},
                                      {"TABLE", "table"},
                                      {"TD", "td"},
                                      {"Td", "td"},
                                      {"TR", "tr"},
                                      {"Tr", "tr"},
                                      {":", "</td><td>"},
                                      {"<A HREF=", "<>"},
                                      {"ALT=\"Full Filing\">", "<>"},
                                      {"/A", ""}});
    // The table after the one holding "Sort By", less its first row.
    const qsizetype sortBy = Find(cut, QStringLiteral("Sort By"));
    const qsizetype before = Find(cut, QStringLiteral("</table>"), sortBy);
    const qsizetype table = Find(cut, QStringLiteral("<table"), before);
    const qsizetype firstRow = Find(cut, QStringLiteral("<tr"), table);
    const qsizetype firstRowEnd = Find(cut, QStringLiteral("</tr"), firstRow);
    const QString rows = Take(cut, firstRowEnd, Find(cut, QStringLiteral("</table>"), firstRowEnd));

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    g->setRedraw(false);
    b.LockGrid();
    Prepare(g, 3, 7, White, 1);
    g->setRowHeight(0, unit);

    FillRows(g, rows, 2, 1, [g](int row, int col, QString value) {
        if (value.isEmpty())
            return -1;
        // A quoted part is the cell's address: it goes three columns to the right.
        const qsizetype open = value.indexOf(QChar('"'));
        if (open >= 0) {
            const qsizetype close = value.indexOf(QChar('"'), open + 1);
            if (close < 0)
                RaiseError(VbErr::InvalidCall, QStringLiteral("FG_QR"), QStringLiteral("Unclosed quote"));
            g->setTextMatrix(row, col + 3, value.mid(open + 1, close - open - 1));
            value = value.mid(close + 1);
        }
        static const TextScan::Chain clean{{u"&nbsp;", u""}, {u"\n", u""}, {u"\r", u""}};
        clean.Apply(value);
        g->setTextMatrix(row, col, value);
        return col;
    });

    g->setRowHeight(0, unit);
    g->setRowHeight(1, 2 * unit);
    g->setRowHeight(2, unit);
    HideLastRows(g, 1);
    SetColumnAlignments(g, {4, 1, 1});
    g->setTextMatrix(1, 2, CurrentStockName() + QStringLiteral(" Quarterly Reports"));
    StyleCell(g, 1, 2, {.align = 4, .bold = true, .textStyle = 3, .back = White, .underline = false, .fontWidth = 4});
    SetColumnWidths(g, {15, 15, 66, 0, 0, 0, 0});
    SetColumnHeaders(g, {"Date", "Fillings"});
}

} // namespace

void FG_IT()
{
    Run({.kind = QStringLiteral("IT"),
         .cacheFile = CacheSuffix::IT,
         .message = MissingOr(NoInformationMessage, QString())},
        BuildInsiderTrades);
}

void FG_QR()
{
    Run({.kind = QStringLiteral("QR"),
         .cacheFile = CacheSuffix::QR,
         .message = MissingOr(NoInformationMessage, QString())},
        BuildFilings);
}
