// Splits history, momentum rating, upgrades and downgrades history and broker reports,
// cut from the stored replies of the analyst-data site by their section markers.
#include "sheets/stock/StockSheets.h"

#include "core/SharedState.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"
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

// The current stock as "name (symbol)", the form the no-data messages end with.
QString NameAndSymbol()
{
    return CurrentStockName() + QStringLiteral(" (") + CurrentSymbol + QStringLiteral(")");
}

// The text from the marker up to the first end marker after it, both found with Find.
QString Section(const QString& page, const QString& marker, const QString& end)
{
    const qsizetype at = Find(page, marker);
    return Take(page, at, Find(page, end, at));
}

// The table that follows "End TimeStamp" (after a separate "TimeStamp") in the section:
// the position of its "<table", 0 when there is none.
qsizetype TableAfterTimeStamp(const QString& section)
{
    const qsizetype stamp = Find(section, QStringLiteral("TimeStamp"));
    const qsizetype end = Find(section, QStringLiteral("End TimeStamp"), stamp);
    return Find(section, QStringLiteral("<table"), end);
}

// Appends one grid row per table row from the fourth on; its cells are the row's cells.
void AppendRowsFromFourth(FlexGrid* g, QStringView text)
{
    QString cells;
    WalkRowCells(
        text, [](int row) { return row >= 3; },
        [&](QStringView cell) {
            AppendCellValue(cell, cells);
            // Each cell ends with a tab, so a row of three cells reads "a\tb\tc\t".
            cells += QLatin1Char('\t');
        },
        [&] {
            g->AddItem(cells);
            cells.truncate(0); // keeps its room for the next row
        });
}

// Row 1 holds the title "symbol CR LF caption", bold on white, two units high.
void TitleRow(FlexGrid* g, int unit, const QString& caption)
{
    g->setRowHeight(0, unit);
    // Row 1 is two units high because the caption sits on a second line under the symbol.
    g->setRowHeight(1, 2 * unit);
    g->setTextMatrix(1, 0, CurrentSymbol + QStringLiteral("\r\n") + caption);
    StyleCell(g, 1, 0, {.bold = true, .back = White});
}

void BuildSplits(Build& b)
{
    const QString& page = b.Page();
    const qsizetype start = Find(page, QStringLiteral("If Splits"));
    // The end is searched for as "</Table>" and, when Find gives 0, as "</TABLE>"; no other
    // spelling is tried.
    qsizetype end = Find(page, QStringLiteral("</Table>"), start);
    if (end == 0)
        end = Find(page, QStringLiteral("</TABLE>"), start);
    const QString section =
        ReplaceChain(Take(page, start, end), {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"}});
    // Only the section speaks for the stock: an "About" in the page's footer is no verdict.
    if (Find(section, QStringLiteral("About")))
        b.NoData(QStringLiteral("No splits were found for the symbol you requested, ") + CurrentSymbol);

    FlexGrid* g = b.Grid();
    // Splits, downgrades and broker reports lock the grid; upgrades and momentum do not.
    b.LockGrid();
    Prepare(g, 2, 6, White, 1);
    // Data rows go in after rows 0 and 1, which TitleRow and the headers fill afterwards.
    AppendRowsFromFourth(g, section);

    TitleRow(g, b.Unit(), QStringLiteral("Splits History"));
    SetColumnHeaders(g, {"Type", "Amount", "Ex-Date", "Rec-Date", "Pay-Date", "An-Date"});
    StyleRow(g, 0, {.align = 3});
    SetColumnAlignments(g, {4, 4, 4, 4, 4, 4});
    SetColumnWidths(g, {17, 17, 16, 16, 16, 16});
}

struct HistorySheet
{
    // marker and end bound the section, caption is the title's second line, and noData starts the
    // message that the symbol ends. lock decides whether the grid is locked.
    const char* marker;
    const char* end;
    const char* caption;
    const char* noData;
    bool lock;
    QVector<double> widths;
};

// The two sheets differ in the lock and in the first two column widths.
const HistorySheet Upgrades{"If Upgrades", "End Upgrades", "Upgrades",
                            "No upgrades were found for the symbol you requested, ", false, {14, 18, 65}};
const HistorySheet Downgrades{"If Downgrades", "End Downgrades", "Downgrades",
                              "No downgrade were found for the symbol you requested, ", true, {15, 15, 65}};

void BuildHistory(Build& b, const HistorySheet& s)
{
    // One text through both chains: the second works in place instead of on a copy.
    QString cleaned = ReplaceChain(
        Section(b.Page(), QString::fromLatin1(s.marker), QString::fromLatin1(s.end)),
        {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"}, {"\t", " "}, {"TD", "td"}, {"Td", "td"}});
    // Both spellings of the word are dropped before the table is located, so every position below
    // refers to the final text.
    cleaned = ReplaceChain(std::move(cleaned), {{"Rozuza", ""}, {"rozuza", ""}});
    const qsizetype table = TableAfterTimeStamp(cleaned);
    // text is a view into cleaned, which must stay alive and unchanged for as long as the view is
    // used.
    const QStringView text = TakeView(cleaned, table, Find(cleaned, QStringLiteral("</table>"), table));
    // TextScan::Find counts a match at 0 as found, hence the >= 0 test; Find, by contrast, gives 0
    // for no match.
    if (TextScan::Find(text, u"About") >= 0)
        b.NoData(QString::fromLatin1(s.noData) + CurrentSymbol);

    FlexGrid* g = b.Grid();
    if (s.lock)
        b.LockGrid();
    Prepare(g, 2, 3, White, 1);
    // The same row walk as splits: table rows from the fourth on become data rows.
    AppendRowsFromFourth(g, text);

    TitleRow(g, b.Unit(), QString::fromLatin1(s.caption));
    // Every data row, from row 2 to the last, is made two units high.
    for (int r = 2; r < g->Rows(); ++r)
        g->setRowHeight(r, 2 * b.Unit());
    SetColumnHeaders(g, {"Date", "Broker", QStringLiteral("Comments on ") + CurrentStockName()});
    SetColumnAlignments(g, {4, 1, 1});
    SetColumnWidths(g, s.widths);
}

void BuildMomentum(Build& b)
{
    const QString& page = b.Page();
    const qsizetype start = Find(page, QStringLiteral("If Momentum"));
    // The section starts at the first bgcolor attribute after "If Momentum" and ends at "End Buy".
    const qsizetype attribute = Find(page, QStringLiteral("bgcolor=\"#cccc99\""), start);
    const QString section = ReplaceChain(Take(page, attribute, Find(page, QStringLiteral("End Buy"), attribute)),
                                         {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"Rozuza", ""}, {"rozuza", ""},
                                          {"\r", ""}, {"\n", ""}});

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    Prepare(g, 6, 1, White, 1);
    for (int r = 1; r <= 4; ++r)
        StyleCell(g, r, 0, {.align = 0, .back = White});

    qsizetype from = 1;
    // Four cells, each searched for from the previous "</td>", fill rows 1 to 4 of the single
    // column.
    for (int k = 1; k <= 4; ++k) {
        const qsizetype cell = Find(section, QStringLiteral("<td"), from);
        from = Find(section, QStringLiteral("</td>"), cell);
        g->setTextMatrix(k, 0, CellValue(Take(section, cell, from)));
        // A first cell that starts with "No" is reported as no data for the symbol.
        if (k == 1 && g->TextMatrix(1, 0).startsWith(QLatin1String("No")))
            b.NoData(QStringLiteral("Brixantello did not find momentum ratings data for ") + CurrentSymbol);
    }

    StyleCell(g, 5, 0, {.align = 0, .fore = 0x808080});
    g->setTextMatrix(5, 0,
                     QStringLiteral("\r\n(The more analysts that cover a stock (within the past 90 days),"
                                    "the more clients that will follow their recommendations.\r\n\r\n"
                                    "The more clients in any single stock, the more money fueling that issue's advance.)"));
    for (int r = 0; r <= 4; ++r)
        g->setRowHeight(r, unit);
    // Row 5 holds the grey note and is 30 units high, while rows 0 to 4 are one unit each.
    g->setRowHeight(5, 30 * unit);
    StyleCell(g, 5, 0, {.back = White});
    StyleCell(g, 0, 0, {.bold = true, .textStyle = 3});
    g->setTextMatrix(0, 0, CurrentStockName() + QStringLiteral(" Momentum Rating"));
    // The grid opens scrolled to row 1.
    g->setTopRow(1);
    StyleCell(g, 0, 0, {.align = 4});
    SetColumnWidths(g, {97});
}

void BuildBrokerReports(Build& b)
{
    const QString section = ReplaceChain(
        Section(b.Page(), QStringLiteral("If Broker"), QStringLiteral("End Broker")),
        {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TABLE", "table"}, {"Table", "table"}, {"Rozuza", ""}, {"rozuza", ""}});
    const qsizetype table = TableAfterTimeStamp(section);
    // The walk starts after the first "</tr" of the table, so the table's first row is left out.
    const qsizetype firstRowEnd = Find(section, QStringLiteral("</tr"), table + 1);
    const QStringView text = TakeView(section, firstRowEnd, Find(section, QStringLiteral("</table>"), firstRowEnd));

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    b.LockGrid();
    Prepare(g, 2, 3, White, 1);
    g->setRowHeight(0, unit);
    g->setRowHeight(1, unit);

    // Non-empty cells flow three to a row; an empty spare row always follows the row
    // being filled. Each row is shaped once: when it is complete, and the row being filled
    // (or the spare row) when the walk ends, however it ends.
    int row = 0;
    int col = 0;
    bool anyCell = false;
    // shapeRow makes a row two units high; row 0 is put back to one unit at the end.
    auto shapeRow = [&](int r) {
        g->setRowHeight(r, 2 * unit);
        StyleRow(g, r, {.align = 1});
    };
    try {
        WalkViews(text, u"<td", u"</td>", [&](QStringView element) {
            const QString cell = CellValue(element);
            if (!cell.isEmpty()) {
                anyCell = true;
                g->setTextMatrix(row, col, cell);
                if (col == 2) {
                    shapeRow(row);
                    ++row;
                    col = -1;
                    // A spare row is appended as soon as a row fills, that is, after non-empty
                    // cells 3, 6, 9 and so on.
                    g->AddItem(QString());
                }
                ++col;
            }
            // Pending events are let run, paced, after every cell, empty cells included.
            DoEventsPaced();
        });
    } catch (...) {
        if (anyCell)
            shapeRow(row);
        throw;
    }
    if (anyCell)
        shapeRow(row);

    g->setRowHeight(0, unit);
    StyleRow(g, 0, {.align = 3});
    HideLastRows(g, 2);
    SetColumnWidths(g, {12, 20, 65});
}

} // namespace

void FG_Split()
{
    Run({.kind = QStringLiteral("Split"),
         .cacheFile = CacheSuffix::SP,
         .message = MissingOr([] { return QStringLiteral("No splits were found for the symbol you requested, ") + CurrentSymbol; })},
        BuildSplits);
}

void FG_NMR()
{
    // NMR is the only one of these five sheets that sets needsSymbol.
    Run({.kind = QStringLiteral("NMR"),
         .cacheFile = CacheSuffix::MR,
         .hourglass = false,
         .needsSymbol = true,
         .message = MissingOr([] { return QStringLiteral("No data for the stock you requested, ") + NameAndSymbol(); })},
        BuildMomentum);
}

void FG_UPH()
{
    Run({.kind = QStringLiteral("UPH"),
         .cacheFile = CacheSuffix::UPH,
         .message = MissingOr(
             [] { return QStringLiteral("No upgrades were found for the symbol you requested, ") + NameAndSymbol(); })},
        [](Build& b) { BuildHistory(b, Upgrades); });
}

void FG_DNH()
{
    Run({.kind = QStringLiteral("DNH"),
         .cacheFile = CacheSuffix::DNH,
         .message = MissingOr(
             [] { return QStringLiteral("No downgrads were found for the symbol you requested, ") + NameAndSymbol(); })},
        [](Build& b) { BuildHistory(b, Downgrades); });
}

void FG_BRP()
{
    // BRP gives its own messages. InvalidCall means no reports, FileNotFound asks for another
    // update, and any other error number gets no message.
    Run({.kind = QStringLiteral("BRP"),
         .cacheFile = CacheSuffix::BRP,
         .message =
             [](int number) -> std::optional<QString> {
                 if (number == VbErr::InvalidCall)
                     return QStringLiteral("No broker reports were found for the symbol you requested, ") + NameAndSymbol();
                 if (number == VbErr::FileNotFound)
                     return QStringLiteral("No data for the stock you requested, ") + NameAndSymbol()
                         + QStringLiteral("\r\nPlease update again.");
                 return std::nullopt;
             }},
        BuildBrokerReports);
}
