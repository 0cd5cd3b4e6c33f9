// Fills the hooks whose operations live in libraries below the tree: the per-stock
// sheet builders, the market sheets, the portfolio sheets and the profile tool tip.
#include "tree/TreeDefaultHooks.h"

#include "sheets/market/MarketSheets.h"
#include "sheets/stock/SheetRegistry.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "tree/TreeProfileTip.h"

// Fills the given table in place; QHash::insert overwrites any entry already stored under the same
// name, so running this on a filled table restores those names to the built-in operations.
void InstallDefaultTreeHooks(QHash<QString, TreeHook>& hooks)
{
    // Each per-stock sheet gets a hook keyed by its builder name; the name is copied into the
    // lambda and passed to BuildStockSheet, so the call's Index and Text are ignored.
    for (const StockSheetEntry& sheet : StockSheetTable()) {
        const QString builder = sheet.Builder;
        hooks.insert(builder, [builder](const TreeCall&) { BuildStockSheet(builder); });
    }
    hooks.insert(TreeOp::FG_PortSelected, [](const TreeCall& c) { ::FG_PortSelected(c.Text); });
    hooks.insert(TreeOp::FG_PortfolioLog, [](const TreeCall&) { ::FG_PortfolioLog(); });
    hooks.insert(TreeOp::FG_Portfolio_All, [](const TreeCall&) { ::FG_Portfolio_All(); });
    hooks.insert(TreeOp::ClearPortfolio, [](const TreeCall&) { ::ClearPortfolio(); });
    hooks.insert(TreeOp::FG_Current, [](const TreeCall&) { ::FG_Current(); });
    // Hooks that take an index narrow TreeCall::Index to qint16; the default -1 arrives as -1.
    hooks.insert(TreeOp::ShowConsultation, [](const TreeCall& c) { ::ShowConsultation(qint16(c.Index)); });
    hooks.insert(TreeOp::FG_OptSum, [](const TreeCall& c) { ::FG_OptSum(qint16(c.Index)); });
    hooks.insert(TreeOp::FG_Funds, [](const TreeCall& c) { ::FG_Funds(c.Text); });
    hooks.insert(TreeOp::FG_FMS, [](const TreeCall& c) { ::FG_FMS(qint16(c.Index)); });
    hooks.insert(TreeOp::FG_US, [](const TreeCall&) { ::FG_US(); });
    hooks.insert(TreeOp::FG_WMarket, [](const TreeCall&) { ::FG_WMarket(); });
    // These sheets take no arguments, so they are listed as name/function pairs and registered by
    // one loop.
    const std::pair<const char*, void (*)()> ipo[] = {
        {"FG_IPO_Last", ::FG_IPO_Last}, {"FG_IPO_News", ::FG_IPO_News}, {"FG_IPO_Price", ::FG_IPO_Price},
        {"FG_IPO_Gain", ::FG_IPO_Gain}, {"FG_IPO_Loss", ::FG_IPO_Loss}, {"FG_IPO_Reg", ::FG_IPO_Reg},
        {"FG_IPO_With", ::FG_IPO_With}};
    for (const auto& entry : ipo) {
        void (*build)() = entry.second;
        hooks.insert(QLatin1String(entry.first), [build](const TreeCall&) { build(); });
    }
    // The profile tool tip source is set here too, so installing or resetting the default hooks
    // also restores it.
    SetProfileTipSource([] { return GetProfileTip(); });
}
