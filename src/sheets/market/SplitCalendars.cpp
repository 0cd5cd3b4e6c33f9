// The five stock-split calendars, each with its own columns.
#include "sheets/market/MarketSheets.h"

#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

// One calendar: its title, the text its table cut starts from, and its headings, widths and
// alignments.
struct Calendar
{
    const char* title;
    const char* marker;
    QStringList headers;
    // Every entry has seven widths, one per sheet column. Calendars with fewer headings give the
    // remaining columns 0.
    QVector<double> widths;
    QVector<int> alignments;
};

const QVector<Calendar>& Calendars()
{
    // Built once, on the first call. Index 0 is today's splits and 4 the top tech splits.
    static const QVector<Calendar> table = {
        {"Today's Splits", "Amount", {"Ticker", "Company", "Amount"}, {33, 33, 30, 0, 0, 0, 0}, {1, 1, 4}},
        {"This Week Splits", "Pay Date", {"Ticker", "Company", "Amount", "Ex-Date", "Pay Date"},
         {15, 36, 15, 15, 15, 0, 0}, {1, 1, 4, 4, 4}},
        {"Next Week's Splits", "Pay Date", {"Ticker", "Company", "Amount", "Ex-Date", "Pay Date"},
         {15, 36, 15, 15, 15, 0, 0}, {1, 1, 4, 4, 4}},
        {"Recently Announced Splits", "% Chg ",
         {"Company Name", "Announce Date", "Pay Date", "Ex Date", "Amount", "Price on Announce Date",
          "% Chg since Announce Date"},
         {25, 12, 12, 12, 12, 12, 12}, {1, 4, 4, 4, 4, 7, 7}},
        {"Top Tech Splits", "Tech Stocks with The Most Splits", {"Ticker", "Company", "Amount"},
         {38, 29, 29, 0, 0, 0, 0}, {1, 4, 4}},
    };
    return table;
}

} // namespace

void FG_FMS(qint16 index)
{
    // An index outside 0 to 4 gives no calendar. The title and marker are then empty, and the
    // alignments, widths and headers stay as MarketSheet was constructed.
    const Calendar* c = index >= 0 && index < Calendars().size() ? &Calendars()[index] : nullptr;
    const QString title = c ? QLatin1String(c->title) : QString();
    MarketSheet s;
    // The index is part of the kind, so calendar 3 runs as "FMS3".
    s.kind = QStringLiteral("FMS") + QString::number(index);
    s.cacheFile = SplitCalendarName(index);
    s.replacements = {{"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"}, {"TABLE", "table"}, {"Table", "table"}};
    s.startMarker = c ? QLatin1String(c->marker) : QString();
    s.tableRule = TableRule::FromMarker;
    // The calendar itself says when it is empty; an "About" in the page's footer does not.
    s.checkCut = [](Build& b, const QString& table) {
        if (Find(table, QStringLiteral("About")))
            b.NoData(QStringLiteral("No splits were found."));
    };
    s.lockGrid = true;
    s.rows = 2;
    s.cols = 7;
    s.fill = Fill::LinesKeepColumns;
    // Each line loses its CR LF pairs before it is filled into the grid.
    s.line = [](const QString& line) { return QString(line).remove(QStringLiteral("\r\n")); };
    s.headerAlign = 3;
    s.title = title;
    s.titleCol = 1;
    s.height0 = 1;
    s.hiddenRows = 0;
    if (c) {
        s.alignments = c->alignments;
        s.widths = c->widths;
        s.headers = c->headers;
    }
    // index and title are captured by value, so the lambda holds its own copies for whenever
    // RunSheet calls it.
    s.finish = [index, title](Build& b) {
        FlexGrid* g = b.Grid();
        FormatCell(g, 1, 0, QString(), 0, false, 0, 0, White);
        // This week's and next week's calendars (1 and 2) mark column 0 as links from row 2 to the
        // last row.
        if (index == 1 || index == 2)
            MarkLinkCells(g, 2, g->Rows() - 1, 0);
        // For recently announced splits, cell (1,1) is cleared and the title is written bold in
        // cell (1,0) instead.
        if (index == 3) {
            FormatCell(g, 1, 1, QString(), 0, false, 0, 0, 0);
            FormatCell(g, 1, 0, title, 0, true, 0, 0, White);
        }
    };
    s.message = MissingOr([] { return QStringLiteral("Data is not available, connect to Internet, and update again ."); });
    RunSheet(s);
}
