// The day's top earnings surprises, and the percentage winners or losers of the three
// exchanges stacked under yellow section bands.
#include "sheets/market/MarketSheets.h"

#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"
#include "sheets/stock/SheetWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

// Back colour of each exchange's title band in the winners and losers sheet.
constexpr quint32 BandYellow = 0xFFFF;

// Five cells make a grid row, whatever the table's rows look like: the counters run on
// across table rows. A cell that lands past the last column fails the sheet.
void WalkSurprises(Build& b, const QString& table)
{
    FlexGrid* g = b.Grid();
    // Row 0 takes the first five cells. Grid row 1 then becomes the title band, and data starts at
    // row 2.
    int row = 0;
    int col = 0;
    WalkViews(table, u"<tr", u"</tr>", [&](QStringView rowText) {
        int j = 0;
        WalkViews(rowText, u"<td", u"</td>", [&](QStringView cell) {
            // Runs once, on the first cell after row 0 is complete. Row 1 gets the title, and that
            // cell itself is written to row 2.
            if (row == 1) {
                StyleCell(g, 1, 0, {.back = White});
                row = 2;
                g->setTextMatrix(1, 1, QStringLiteral("Top Daily Earnings"));
                g->setRowHeight(1, 2 * b.Unit());
                StyleCell(g, 1, 1, {.align = 1, .bold = true, .textStyle = 3, .back = White});
            }
            if (row >= 2)
                StyleCell(g, row, 0, LinkLook);
            // Only the first five cells of a table row are written; any after them are read but
            // not shown.
            if (j < 5)
                g->setTextMatrix(row, col, CellValue(cell));
            // The fifth cell ends the grid row. A blank row is appended for the next one, and col
            // is set to -1 so the ++col below makes it 0.
            if (j == 4) {
                ++row;
                g->AddItem(QString());
                col = -1;
            }
            ++col;
            ++j;
        });
    });
}

// Row `at` of the table that starts at `table`: its "<tr" and its "</tr>".
std::pair<qsizetype, qsizetype> NthRow(const QString& text, qsizetype table, int at)
{
    // Each round starts at the "</tr>" of the round before, so at = 0 gives the table's first row
    // and at = 2 its third.
    qsizetype from = table;
    qsizetype p = 0;
    qsizetype q = 0;
    for (int n = 0; n <= at; ++n) {
        p = Require(text, QStringLiteral("<tr"), from);
        q = Require(text, QStringLiteral("</tr>"), p);
        from = q;
    }
    return {p, q};
}

// Three tables, one per exchange: a title row and the data rows after it. A page with
// fewer tables shows fewer sections.
void WalkSections(Build& b, const QString& text)
{
    FlexGrid* g = b.Grid();
    g->setRowHeight(0, b.Unit());
    // Row r - 1 is each section's band and row r its first data row, so the first band is row 2.
    int r = 3;
    qsizetype from = 1;
    for (int k = 0; k < 3; ++k) {
        // Only the first table is required. A later table that Find reports at 0 (none) ends the
        // sections.
        const qsizetype table = k == 0 ? Require(text, QStringLiteral("<table"), from)
                                       : Find(text, QStringLiteral("<table"), from);
        if (table == 0)
            break;
        // The first table's title is its row 0, and its data follows row 1. Later tables carry one
        // more row before each of these.
        const auto [titleStart, titleEnd] = NthRow(text, table, k == 0 ? 0 : 1);
        const QString title = CellValue(Take(text, titleStart, titleEnd));
        const qsizetype dataFrom = NthRow(text, table, k == 0 ? 1 : 2).second;
        const qsizetype dataEnd = Require(text, QStringLiteral("</table>"), dataFrom);

        // Columns 1 to 7 of the band row are styled, and the exchange's title sits in column 3,
        // under Company.
        for (int c = 1; c <= 7; ++c)
            StyleCell(g, r - 1, c, {.bold = true, .textStyle = 3, .back = BandYellow, .fontWidth = 4});
        g->setTextMatrix(r - 1, 3, title);
        r = WalkCells(g, Take(text, dataFrom, dataEnd), r,
                      {.linkCols = {1},
                       .linkRowsFrom = 0,
                       .openRowEndsWalk = true,
                       .firstCol = 0,
                       .rowText = [](const QString& row) { return QString(row).remove(QStringLiteral("&nbsp;")); },
                       .rowEnd = {}});
        // Whatever row WalkCells returns becomes the next section's band row, r - 1, after this
        // step.
        ++r;
        // The next table is searched for from this table's "</table>".
        from = dataEnd;
    }
}

} // namespace

void FG_SUP()
{
    MarketSheet s;
    s.kind = QStringLiteral("SUP");
    s.cacheFile = QLatin1String(CacheName::Surprises);
    s.replacements = {{"TABLE", "table"}, {"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"}};
    s.rows = 2;
    s.cols = 5;
    s.walk = [](Build& b, const QString& table) {
        // Row 0 is set one unit high before any cell is walked.
        b.Grid()->setRowHeight(0, b.Unit());
        WalkSurprises(b, table);
    };
    s.alignments = {1, 1, 4, 4, 4};
    s.headerAlign = 3;
    s.setTopRow = false;
    s.height0 = 1;
    s.height1.reset();
    s.widths = {10, 32, 18, 18, 18};
    s.message = MissingOr(
        [] { return QStringLiteral("The 25 Top Earning data is bad, connect to Internet, and update again."); });
    RunSheet(s);
}

void FG_WINLOS(const QString& fileName)
{
    // Any file other than the winners cache is given the losers heading.
    const QString heading = fileName == QLatin1String(CacheName::Winners) ? QStringLiteral("Percentage Winners")
                                                                          : QStringLiteral("Percentage Losers");
    MarketSheet s;
    s.kind = QStringLiteral("WINLOS");
    s.cacheFile = fileName;
    s.outerCut = {{heading, QStringLiteral("All Rights Reserved")}};
    s.replacements = {{"<TABLE", "<table"}, {"</TABLE>", "</table>"}, {"TD", "td"}, {"Td", "td"},
                      {"TR", "tr"},         {"Tr", "tr"},           {"\t", ""},   {"\n", ""}};
    s.cut = false;
    s.rows = 6;
    s.cols = 9;
    s.walk = WalkSections;
    s.alignments = {1, 1, 1, 1, 7, 7, 7};
    s.headerAlign = 3;
    s.headerCols = 8;
    s.setTopRow = false;
    s.title = heading;
    s.titleCol = 3;
    s.titleLook = {.bold = true, .textStyle = 3, .fontWidth = 4};
    s.height0 = 1;
    // Nine widths for nine columns. Columns 2 and 8, which have an empty heading or none, get 0.
    s.widths = {2, 8, 0, 45, 12, 12, 10, 8, 0};
    s.headers = {"", "Symbol", "", "Company", "Last", "Volume", "Change", "% Ch"};
    s.message = MissingOr([] { return QStringLiteral("No Data were found"); }, QString());
    RunSheet(s);
}
