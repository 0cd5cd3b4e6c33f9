// A fund list: symbol, name, last price, change and date of the funds of one key.
#include "sheets/market/MarketSheets.h"

#include "core/FundTable.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;
using namespace Sheet;

void FG_Funds(const QString& key)
{
    // An unknown key leaves fund null. The sheet is still built, with an empty title that also
    // appears empty inside the missing-data message.
    const FundList* fund = FindFundList(key);
    const QString title = fund ? QLatin1String(fund->title) : QString();
    MarketSheet s;
    s.kind = key;
    s.cacheFile = FundListName(key);
    s.hourglass = false;
    s.replacements = {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"},    {"Tr", "tr"},
                      {"TD", "td"},       {"Td", "td"},       {"&nbsp;", ""}};
    s.startMarker = key == QLatin1String("F_LMM") ? QStringLiteral("Last") : QStringLiteral("Date");
    s.tableRule = TableRule::FromMarker;
    s.rows = 2;
    s.cols = 5;
    s.fill = Fill::LinesKeepColumns;
    s.alignments = {1, 1, 7, 7, 4};
    // This runs over rows 2 and up. Column 0, the symbol, is styled as a link, and column 3, the
    // change, is coloured by its sign.
    s.afterHeader = [](Build& b) {
        FlexGrid* g = b.Grid();
        for (int r = 2; r < g->Rows(); ++r) {
            StyleCell(g, r, 0, LinkLook);
            SignColour(g, r, 3);
        }
    };
    s.title = title;
    s.titleCol = 1;
    s.titleLook = {.bold = true};
    s.height0 = 1;
    s.hiddenRows = 0;
    s.widths = {12, 48, 12, 12, 12};
    s.headers = {"Symbol", "Company Name", "Last", "Change", "Date"};
    // The title is captured by value, so the message text is built from it only when the rule
    // calls the lambda.
    s.message = MissingOr([title] { return QStringLiteral("Brixantello do not have ") + title + QStringLiteral(" informain."); });
    RunSheet(s);
}
