// Named operations that the tree's clicks and menu reach in other subsystems. The
// tree library sits below the windows, market sheets and web tools, so those fill
// the hooks at start-up; the tree calls them by name.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One call of a named operation with its argument, if any.
struct TreeCall
{
    QString Action;   // the operation's name, e.g. "FG_US" or "OpenChartPage"
    int Index = -1;   // the index argument of the operations that take one
    QString Text;     // the text argument (a symbol, a fund key)

    bool operator==(const TreeCall&) const = default;
};

using TreeHook = std::function<void(const TreeCall&)>;

// Sets (or, with an empty function, removes) the hook of one operation.
void SetTreeHook(const QString& action, TreeHook hook);
// Runs the operation's hook; false when nothing is set for it.
bool CallTreeHook(const TreeCall& call);
// Every operation name the tree may call.
QStringList TreeHookNames();
// Puts back the built-in hooks (the ones the tree can fill from the libraries below it).
void ResetTreeHooks();

// Operation names. Per-stock sheet builders are named after the builder.
namespace TreeOp {
inline const QString SelectStock = QStringLiteral("SelectStock");             // Text: symbol
inline const QString StopStripScroll = QStringLiteral("TmrNav_Stop");
inline const QString FG_Current = QStringLiteral("FG_Current");
inline const QString FG_PortSelected = QStringLiteral("FG_PortSelected");     // Text: symbol
inline const QString FG_PortfolioLog = QStringLiteral("FG_PortfolioLog");
inline const QString FG_Portfolio_All = QStringLiteral("FG_Portfolio_All");
inline const QString ClearPortfolio = QStringLiteral("ClearPortfolio");
inline const QString ShowConsultation = QStringLiteral("ShowConsultation");   // Index 1..30
inline const QString FG_US = QStringLiteral("FG_US");
inline const QString FG_WMarket = QStringLiteral("FG_WMarket");
inline const QString FG_OptSum = QStringLiteral("FG_OptSum");                 // Index 0..2
inline const QString FG_Funds = QStringLiteral("FG_Funds");                   // Text: fund key
inline const QString FG_FMS = QStringLiteral("FG_FMS");                       // Index 0..4
inline const QString OpenChartPage = QStringLiteral("OpenChartPage");
inline const QString OpenNewsPage = QStringLiteral("OpenNewsPage");
inline const QString OpenFundamentalChart = QStringLiteral("OpenFundamentalChart");
inline const QString OpenMessageBoard = QStringLiteral("OpenMessageBoard");
inline const QString OpenIndustryGroupPage = QStringLiteral("OpenIndustryGroupPage");
inline const QString OpenTVStream = QStringLiteral("OpenTVStream");
inline const QString OpenRadioStream = QStringLiteral("OpenRadioStream");
inline const QString BigChart = QStringLiteral("BigChart");                   // show the chart query form
inline const QString TechGraph = QStringLiteral("TechGraph");                 // show the technical-graph form
} // namespace TreeOp
