// The world markets sheet: four regions of one page, each under a bold title row, with
// arrows by the sign of the change and links to the index pages.
#include "sheets/market/MarketSheets.h"

#include "core/ui/ProgramImages.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

constexpr quint32 PaleYellow = 0xE8FFFF;

struct Region
{
    const char* begins;
    const char* title;
};

const Region Regions[] = {
    {"Americas", "Americas"},
    {"Asia", "Asia/Pacific"},
    {"Europe", "Europe"},
    {"Africa", "Africa/Middle East"},
};

void TitleRow(Build& b, int row, const char* title)
{
    FlexGrid* g = b.Grid();
    g->setTextMatrix(row, 1, QLatin1String(title));
    StyleCell(g, row, 1, {.bold = true});
    g->setRowHeight(row, 2 * b.Unit());
    for (int c = 0; c < 12; ++c)
        StyleCell(g, row, c, {.back = White});
}

void WalkRegions(Build& b, const QString& text)
{
    // Each region from its word up to the next region's word; the last up to "</table>".
    qsizetype bounds[5];
    bounds[0] = Require(text, QLatin1String(Regions[0].begins));
    for (int k = 1; k < 4; ++k)
        bounds[k] = Require(text, QLatin1String(Regions[k].begins), bounds[k - 1]);
    bounds[4] = Require(text, QStringLiteral("</table>"), bounds[3]);

    FlexGrid* g = b.Grid();
    g->setGridLines(0);
    g->setBackColor(PaleYellow);
    g->setRowHeight(0, b.Unit());
    TitleRow(b, 1, Regions[0].title);
    // The eighth cell, "More Info", lists its links with commas: one column each from 8 on.
    const CellWalk how{.linkCols = {},
                       .linkRowsFrom = 0,
                       .openRowEndsWalk = true,
                       .firstCol = 1,
                       .listsFrom = 7,
                       .rowText = {},
                       .rowEnd = {}};
    int row = 2;
    for (int k = 0; k < 4; ++k) {
        // A region's title takes the row that closes the region before it.
        if (k > 0)
            TitleRow(b, row - 1, Regions[k].title);
        row = WalkCells(g, Take(text, bounds[k], bounds[k + 1]), row, how);
    }
}

void ArrowsAndLinks(Build& b)
{
    FlexGrid* g = b.Grid();
    // The two pictures are loaded once for the sheet, not once a row.
    const QPixmap down = LoadResPicture(QStringLiteral("DN")), up = LoadResPicture(QStringLiteral("UP"));
    for (int r = 2; r < g->Rows(); ++r) {
        const QString change = g->TextMatrix(r, 6);
        const QPixmap* arrow = change.startsWith(QLatin1Char('-')) ? &down
            : change.startsWith(QLatin1Char('+'))                  ? &up
                                                                   : nullptr;
        if (arrow) {
            Select(g, r, 0);
            g->setCellPicture(*arrow);
            g->setCellPictureAlignment(4);
        }
        for (int c : {3, 8, 9})
            StyleCell(g, r, c, LinkLook);
    }
}

} // namespace

void FG_WMarket()
{
    MarketSheet s;
    s.kind = QStringLiteral("WM");
    s.cacheFile = QLatin1String(CacheName::Market);
    s.hourglass = false;
    s.replacements = {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"},
                      {"\t", " "},        {"TD", "td"},       {"Td", "td"}};
    s.cut = false;
    s.rows = 3;
    s.cols = 12;
    s.walk = WalkRegions;
    s.headerCols = 9;
    s.afterHeader = ArrowsAndLinks;
    s.alignments = {4, 1, 1, 1, 4, 7, 7, 7};
    s.height0 = 1;
    s.height1.reset();
    s.hiddenRows = 2;
    s.finish = [](Build& b) {
        b.Grid()->setRowHeight(2, b.Unit());
        HideLastRows(b.Grid(), 2);
    };
    s.widths = {4, 20, 10, 10, 9, 12, 12, 12, 10};
    s.headers = {"", "Name", "", "Symbol", "Date", "Last Trade", "Change", "% Change", "More Info"};
    s.message = MissingOr([] { return QStringLiteral("No Data were found"); }, QString());
    RunSheet(s);
}
