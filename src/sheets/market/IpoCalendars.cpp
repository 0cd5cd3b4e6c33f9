// The IPO calendars (pricings, gainers, losers, registrations) and the withdrawals, which
// walk the same way with a cell rule of their own.
#include "sheets/market/MarketSheets.h"

#include "core/TextHelpers.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbString.h"
#include "sheets/market/MarketWalk.h"
#include "sheets/stock/SheetWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

QVector<int> Range(int from, int to)
{
    QVector<int> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

QVector<double> Widths(std::initializer_list<double> first, int from, int to, double each)
{
    QVector<double> w(first);
    for (int i = from; i <= to; ++i)
        w << each;
    return w;
}

QVector<int> Alignments(std::initializer_list<int> first, int from, int to, int each)
{
    QVector<int> a(first);
    for (int i = from; i <= to; ++i)
        a << each;
    return a;
}

// What the calendar sheets have in common. The page's "More Info" cell, at `moreInfo`,
// lists its links with commas; below 0 the sheet splits no cell.
MarketSheet Calendar(const char* kind, const char* file, int moreInfo)
{
    MarketSheet s;
    s.kind = QLatin1String(kind);
    s.cacheFile = QLatin1String(file);
    s.hourglass = false;
    s.outerCut = {{QStringLiteral("<html>"), QStringLiteral("</html>")}};
    s.replacements = {{"\t", ""}, {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"},
                      {"Tr", "tr"}, {"TD", "td"},       {"Td", "td"}};
    s.listsFrom = moreInfo;
    s.startMarker = QStringLiteral("More Info");
    s.tableRule = TableRule::FromMarker;
    s.rows = 3;
    s.cols = 14;
    s.firstRow = 2;
    s.linkRowsFrom = 2;
    s.headerCols = 6;
    s.hiddenRows = 2;
    // From the second table row on, every row is two units high.
    s.rowEnd = [](Build& b, int written) { b.Grid()->setRowHeight(written + 1, 2 * b.Unit()); };
    return s;
}

Sheet::MessageRule NoInformation(const char* what)
{
    const QString text = QStringLiteral("Brixantello do not have ") + QLatin1String(what) + QStringLiteral(" informain.");
    return MissingOr([text] { return text; });
}

void GainersOrLosers(const char* kind, const char* file, const char* title, const char* what)
{
    MarketSheet s = Calendar(kind, file, 6);
    s.linkCols = QVector<int>{1} + Range(6, 13);
    s.alignments = Alignments({1, 1, 4, 7, 7}, 5, 12, 4);
    s.title = QLatin1String(title);
    s.titleCol = 0;
    s.widths = Widths({25, 10, 12, 10, 10, 11}, 6, 13, 9);
    s.headers = {"Company", "Symbol", "Offer Date", "Offer Price", "Recent Close", "% Gain/Loss", "More Info"};
    s.message = NoInformation(what);
    RunSheet(s);
}

// The withdrawals' cells: each from its "<td" up to the row's next "<td", so the last
// cell of a row is never read. Their "More Info" list, in cell 6, is split at ", ".
// A symbol other than two characters gets "Profile" in column 6, which is a link either way.
void WalkWithdrawals(Build& b, const QString& table)
{
    FlexGrid* g = b.Grid();
    int row = 2;
    WalkElements(table, QStringLiteral("<tr"), QStringLiteral("</tr>"), [&](const QString& element) {
        const QString rowText = SplitListCells(element, 6, u", ", u"<td");
        int col = 0;
        qsizetype at = Find(rowText, QStringLiteral("<td"));
        for (qsizetype pass = 0; at > 0 && pass <= rowText.size(); ++pass) {
            const qsizetype next = Find(rowText, QStringLiteral("<td"), at + 1);
            if (next == 0)
                break;
            const QString text = Trim(StripTags(Take(rowText, at, next), true, true, false));
            g->setTextMatrix(row, col, text);
            if (col == 2) {
                if (text.size() != 2)
                    g->setTextMatrix(row, 6, QStringLiteral("Profile"));
                StyleCell(g, row, 6, LinkLook);
            }
            ++col;
            at = next;
        }
        ++row;
        g->AddItem(QString());
        g->setRowHeight(row, 2 * b.Unit());
    });
}

} // namespace

void FG_IPO_Price()
{
    MarketSheet s = Calendar("IPO_Price", CacheName::IPO_Price, 5);
    s.linkCols = QVector<int>{1} + Range(5, 13);
    s.alignments = Alignments({4, 1, 1, 7, 7}, 5, 12, 4);
    s.title = QStringLiteral("IPO Pricings");
    s.titleCol = 1;
    s.titleLook = {.bold = true};
    s.hideFirst = true;
    s.widths = Widths({12, 25, 10, 16, 10}, 5, 13, 9);
    s.headers = {"Offer Date", "Company", "Symbol", "Proposed Price", "Initial Price", "More Info"};
    s.message = NoInformation("IPO Prices");
    RunSheet(s);
}

void FG_IPO_Gain()
{
    GainersOrLosers("IPO_Gain", CacheName::IPO_Gain, "IPO Gainers", "IPO Gain");
}

void FG_IPO_Loss()
{
    GainersOrLosers("IPO_Loss", CacheName::IPO_Loss, "IPO Losers", "IPO Loss");
}

void FG_IPO_Reg()
{
    MarketSheet s = Calendar("IPO_Reg", CacheName::IPO_Reg, -1);
    s.beforeCut = {{"<HTML>", "<html>"}, {"<Html>", "<html>"}};
    s.cols = 8;
    s.linkCols = {7};
    s.alignments = {4, 1, 1, 7, 7, 7, 4, 4};
    s.headerCols = 8;
    s.title = QStringLiteral("IPO Registrations");
    s.titleCol = 1;
    s.widths = {12, 25, 10, 9, 12, 15, 12, 9};
    s.headers = {"File Date", "Company", "Proposed Symbol", "Shares", "File Amount", "Proposed or Initial Price",
                 "Expected IPO Date", "More Info"};
    // The row just written is the tall one; the empty row after it keeps the default.
    s.rowEnd = [](Build& b, int written) { b.Grid()->setRowHeight(written, 2 * b.Unit()); };
    s.message = NoInformation("IPO registration");
    RunSheet(s);
}

void FG_IPO_With()
{
    MarketSheet s = Calendar("IPO_With", CacheName::IPO_With, -1); // its own walk splits
    s.cols = 7;
    s.walk = WalkWithdrawals;
    s.alignments = {4, 1, 1, 4, 4, 4};
    s.title = QStringLiteral("IPO Withdrawals");
    s.titleCol = 1;
    s.titleLook = {.bold = true};
    s.hideFirst = true;
    s.widths = {12, 25, 10, 10, 18, 12, 10};
    s.headers = {"Date Withdrawn", "Company", "Symbol", "Shares", "Proposed Price", "File Date", "More Info"};
    s.message = NoInformation("IPO Withdrawals");
    RunSheet(s);
}
