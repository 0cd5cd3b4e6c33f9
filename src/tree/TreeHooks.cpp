// The table of named operations behind the tree's clicks and menu.
#include "tree/TreeHooks.h"

#include "tree/TreeDefaultHooks.h"

#include <QHash>

namespace {

QHash<QString, TreeHook>& Hooks()
{
    // Built on first use and filled with the defaults at that point, so a call or SetTreeHook that
    // runs before start-up code sets anything still sees the built-in operations.
    static QHash<QString, TreeHook> hooks = [] {
        QHash<QString, TreeHook> h;
        InstallDefaultTreeHooks(h);
        return h;
    }();
    return hooks;
}

} // namespace

void SetTreeHook(const QString& action, TreeHook hook)
{
    // An empty function removes the entry instead of being stored.
    if (hook)
        Hooks().insert(action, std::move(hook));
    else
        Hooks().remove(action);
}

bool CallTreeHook(const TreeCall& call)
{
    const auto it = Hooks().constFind(call.Action);
    // A missing entry and an empty one both return false; the hook is not run in either case.
    if (it == Hooks().constEnd() || !*it)
        return false;
    // Copy first: the operation may replace its own hook while it runs.
    const TreeHook hook = *it;
    hook(call);
    return true;
}

void ResetTreeHooks()
{
    // Clearing first also drops hooks stored under names that the defaults do not cover, not only
    // the ones the defaults replace.
    Hooks().clear();
    InstallDefaultTreeHooks(Hooks());
}

QStringList TreeHookNames()
{
    using namespace TreeOp;
    // A fixed list, not read from the table: it names every operation, including the web-page and
    // form operations, whether or not a hook is currently set for it.
    return {SelectStock, StopStripScroll, FG_Current, FG_PortSelected, FG_PortfolioLog,
            FG_Portfolio_All, ClearPortfolio, ShowConsultation, FG_US, FG_WMarket,
            QStringLiteral("FG_IPO_Last"), QStringLiteral("FG_IPO_News"),
            QStringLiteral("FG_IPO_Price"), QStringLiteral("FG_IPO_Gain"),
            QStringLiteral("FG_IPO_Loss"), QStringLiteral("FG_IPO_Reg"),
            QStringLiteral("FG_IPO_With"), FG_OptSum, FG_Funds, FG_FMS,
            QStringLiteral("FG_Profile"), QStringLiteral("FG_ABS"), QStringLiteral("FG_AIS"),
            QStringLiteral("FG_EG"), QStringLiteral("FG_EH"), QStringLiteral("FG_ER"),
            QStringLiteral("FG_EC"), QStringLiteral("FG_IT"), QStringLiteral("FG_QR"),
            QStringLiteral("FG_Calls"), QStringLiteral("FG_Puts"), QStringLiteral("FG_Options"),
            QStringLiteral("FG_Split"), QStringLiteral("FG_UPH"), QStringLiteral("FG_DNH"),
            QStringLiteral("FG_NMR"), QStringLiteral("FG_BRP"), OpenChartPage, OpenNewsPage,
            OpenFundamentalChart, OpenMessageBoard, OpenIndustryGroupPage, OpenTVStream,
            OpenRadioStream, BigChart, TechGraph};
}
