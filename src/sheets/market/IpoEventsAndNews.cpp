// The latest IPO events (three sections of one page stacked) and the IPO news headlines.
#include "sheets/market/MarketSheets.h"

#include "core/TextHelpers.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbString.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;
using namespace Sheet;

namespace {

void Heading(FlexGrid* g, int row, const QString& text)
{
    g->setTextMatrix(row, 2, text);
    StyleCell(g, row, 2, {.bold = true});
    StyleCell(g, row, 0, {.back = White});
}

// Pricings, filings and withdrawals, each from its word up to the next; the first table
// row of a section is written into the row that carries the section's heading.
void WalkEvents(Build& b, const QString& text)
{
    const qsizetype p = Require(text, QStringLiteral("Pricings"));
    const qsizetype f = Require(text, QStringLiteral("Filings"), p);
    const qsizetype w = Require(text, QStringLiteral("Withdrawals"), f);
    const qsizetype n = Require(text, QStringLiteral("News"), w);
    const qsizetype ipoNews = Require(text, QStringLiteral("IPO News"), n);
    Require(text, QStringLiteral("</table>"), Require(text, QStringLiteral("</table>"), ipoNews) + 1);

    FlexGrid* g = b.Grid();
    const CellWalk how{.linkCols = QVector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                       .linkRowsFrom = 1,
                       .openRowEndsWalk = true,
                       .firstCol = 0,
                       .listsFrom = 5, // "More Info": a link cell per entry
                       .rowText = {},
                       .rowEnd = [&](int written) { g->setRowHeight(written + 1, 2 * b.Unit()); }};
    int row = WalkCells(g, Take(text, p, f), 1, how);
    Heading(g, row, QStringLiteral("Latest Filings"));
    row = WalkCells(g, Take(text, f, w), row, how);
    Heading(g, row, QStringLiteral("Latest Withdrawals"));
    WalkCells(g, Take(text, w, n), row, how);
}

// Index of the end of the item that starts at `from`: the next "<li>", "</ul>" or
// "</ol>", whichever comes first, or the end of the list.
qsizetype ItemEnd(const QString& list, qsizetype from)
{
    qsizetype end = list.size() + 1;
    for (const char* mark : {"<li>", "</ul>", "</ol>"}) {
        const qsizetype at = Find(list, QLatin1String(mark), from);
        if (at > 0 && at < end)
            end = at;
    }
    return end;
}

// One row per "<li>" item: its text split at "- " into headline, source and time, and
// the item's own link text after them.
void WalkNews(Build& b, const QString& text)
{
    FlexGrid* g = b.Grid();
    const QString list = QString(text).replace(QStringLiteral("- "), QStringLiteral("\t"));
    qsizetype at = Find(list, QStringLiteral("<li>"));
    for (qsizetype pass = 0; at > 0 && pass <= list.size(); ++pass) {
        const qsizetype end = ItemEnd(list, at + 1);
        const QString item = Take(list, at, end);
        QString link;
        if (const qsizetype h = Find(item, QStringLiteral("<a href=")))
            if (const qsizetype gt = Find(item, QStringLiteral(">"), h))
                link = Mid(item, h + 9, gt - h - 9);
        const QString headline = Trim(StripTags(item, false, true, false));
        g->AddItem(QStringLiteral("\t") + headline + QStringLiteral("\t") + link);
        at = Find(list, QStringLiteral("<li>"), end);
    }
    for (int r = 2; r < g->Rows(); ++r)
        StyleCell(g, r, 1, LinkLook);
}

} // namespace

void FG_IPO_Last()
{
    MarketSheet s;
    s.kind = QStringLiteral("IPO_Last");
    s.cacheFile = QLatin1String(CacheName::IPO_Last);
    s.hourglass = false;
    s.outerCut = {{QStringLiteral("<html>"), QStringLiteral("</html>")}};
    s.replacements = {{"\t", ""}, {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"},
                      {"TD", "td"}, {"Td", "td"},       {"&nbsp;", " "}};
    s.cut = false;
    s.rows = 3;
    s.cols = 14;
    s.walk = WalkEvents;
    s.alignments = {4, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    s.headerCols = 6;
    s.title = QStringLiteral("Latest IPO Events");
    s.titleCol = 2;
    s.titleLook = {.bold = true};
    s.finish = [](Build& b) { StyleCell(b.Grid(), 1, 0, {.back = White}); };
    s.widths = {9, 9, 20, 18, 12, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    s.headers = {"Date", "Symbol", "Company", "Price", "Action", "More Info"};
    s.message = MissingOr([] { return QStringLiteral("Brixantello do not have Latest IPO Events informain."); });
    RunSheet(s);
}

void FG_IPO_News()
{
    MarketSheet s;
    s.kind = QStringLiteral("IPO_News");
    s.cacheFile = QLatin1String(CacheName::IPO_News);
    s.hourglass = false;
    s.outerCut = {{QStringLiteral("<html>"), QStringLiteral("</html>")}};
    // Line ends become blanks, CR as well as LF: a CR left in a cell would break its line.
    s.replacements = {{"\t", ""}, {"\n", " "}, {"\r", " "}};
    s.cut = false;
    s.rows = 2;
    s.cols = 5;
    s.walk = WalkNews;
    s.alignments = {1, 1, 4, 4};
    s.headerAlign.reset();
    s.finish = [](Build& b) { StyleCell(b.Grid(), 0, 1, {.bold = true}); };
    s.height0 = 1;
    s.height1 = 0;
    s.hiddenRows = 0;
    s.widths = {2, 70, 12, 12, 0};
    s.headers = {"", "IPO News", "Source", "Time"};
    s.message = MissingOr([] { return QStringLiteral("Brixantello do not have IPO News informain."); });
    RunSheet(s);
}
