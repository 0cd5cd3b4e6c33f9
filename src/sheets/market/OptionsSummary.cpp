// One of the three top-ten tables of the options market summary page.
#include "sheets/market/MarketSheets.h"

#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

// One entry per table: the text the table's cut starts from, the sheet's title, and the heading of
// the fourth column.
struct Summary
{
    const char* marker;
    const char* title;
    const char* column3;
};

// Indexed by FG_OptSum's index: 0 is the volume leaders, 1 the gainers, 2 the losers.
const Summary Summaries[] = {
    {"Leaders", "Top 10 Option Volume Leaders", "Pct Change"},
    {"Gainers", "Top 10 Option Percentage Gainers", "Pct Gain"},
    {"Losers", "Top 10 Option Percentage Losers", "Pct Loss"},
};

} // namespace

void FG_OptSum(qint16 index)
{
    // The bound 3 is the length of Summaries. Any other index leaves the marker, the title and the
    // fourth heading empty.
    const Summary* summary = index >= 0 && index < 3 ? &Summaries[index] : nullptr;
    MarketSheet s;
    s.kind = QStringLiteral("OptSum");
    s.cacheFile = QLatin1String(CacheName::OptSum);
    s.hourglass = false;
    s.replacements = {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"}, {"TD", "td"}, {"Td", "td"}};
    // An index without a table has no marker: its build fails at the cut like a missing page.
    s.startMarker = summary ? QLatin1String(summary->marker) : QString();
    s.tableRule = TableRule::FromMarker;
    s.rows = 1;
    s.cols = 5;
    s.fill = Fill::LinesKeepColumns;
    s.alignments = {1, 7, 7, 7, 7};
    // SignColour is applied to column 2 (Change) and column 3 (the percentage) on every row from 2
    // down to the last.
    s.afterHeader = [](Build& b) {
        FlexGrid* g = b.Grid();
        for (int r = 2; r < g->Rows(); ++r) {
            SignColour(g, r, 2);
            SignColour(g, r, 3);
        }
    };
    s.title = summary ? QLatin1String(summary->title) : QString();
    s.titleLook = {.bold = true};
    s.height0 = 1;
    s.hiddenRows = 0;
    s.widths = {24, 18, 18, 18, 18};
    // Each table's own fourth heading goes between Change and Volume, so one header list serves
    // all three tables.
    s.headers = {"Symbol", "Last", "Change", summary ? QLatin1String(summary->column3) : QString(), "Volume"};
    s.message = MissingOr([] { return QStringLiteral("Brixantello do not have Options market informain."); });
    RunSheet(s);
}
