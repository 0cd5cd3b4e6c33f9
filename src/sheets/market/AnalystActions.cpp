// The day's upgrades, downgrades and newly initiated coverage, three tables of one page.
#include "sheets/market/MarketSheets.h"

#include "platform/files/CacheNames.h"
#include "sheets/market/MarketWalk.h"

using namespace Market;

namespace {

// Describes one table of the shared up/down page. heading is the start marker that picks it out,
// cols and widths size the grid, links lists the link columns, and message feeds the sheet's
// missing-data rule.
struct Action
{
    const char* kind;
    const char* heading;
    const char* title;
    int cols;
    QVector<int> links;
    QVector<double> widths;
    const char* message;
};

const Action Upgrades{"Upgrade", "<big><b>Upgrades</b></big>", "Upgrades", 6, {1, 5}, {25, 12, 25, 12, 12, 10},
                      "Brixantello do not have additional information for Upgardes"};
const Action Downgrades{"Downgrade", "<big><b>Downgrades</b></big>", "Downgrades", 6, {1, 5}, {25, 12, 25, 12, 12, 10},
                        "Brixantello do not have additional information for Downgrades"};
const Action Coverage{"Coverage", "<big><b>Coverage Initiated</b></big>", "Coverage Initiated", 5, {1, 4},
                      {25, 12, 27, 20, 12},
                      "Brixantello do not have additional information for Coverage Initiated"};

void Show(const Action& a, bool wholeDocument)
{
    MarketSheet s;
    s.kind = QLatin1String(a.kind);
    // All three sheets read the same cached page, and only startMarker tells their tables apart.
    s.cacheFile = QLatin1String(CacheName::UpDown);
    if (wholeDocument) {
        // The coverage list is read from the document itself, whatever precedes or follows it.
        s.beforeCut = {{"HTML", "html"}, {"Html", "html"}};
        s.outerCut = {{QStringLiteral("<html>"), QStringLiteral("</html>")}};
    }
    s.replacements = {{"\t", ""}, {"TH", "td"}, {"Th", "td"}, {"TABLE", "table"}, {"Table", "table"},
                      {"TR", "tr"},  {"Tr", "tr"}, {"TD", "td"}, {"Td", "td"},       {"&#187;", ""}};
    s.startMarker = QLatin1String(a.heading);
    s.rows = 1;
    s.cols = a.cols;
    s.linkCols = a.links;
    s.linkRowsFrom = 1;
    // This gives one alignment entry per column, all set to 1.
    s.alignments = QVector<int>(a.cols, 1);
    s.title = QLatin1String(a.title);
    s.widths = a.widths;
    const QString message = QLatin1String(a.message);
    // The message is captured by value, so the rule does not depend on the Action it came from.
    s.message = Sheet::MissingOr([message] { return message; }, QString());
    RunSheet(s);
}

} // namespace

void FG_Upgrade()
{
    Show(Upgrades, false);
}

void FG_Downgrade()
{
    Show(Downgrades, false);
}

void FG_Coverage()
{
    // Only coverage asks for the whole-document cut.
    Show(Coverage, true);
}
