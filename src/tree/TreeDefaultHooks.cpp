// Fills the hooks whose operations live in libraries below the tree: the per-stock
// sheet builders, the portfolio sheets and the profile tool tip.
#include "tree/TreeDefaultHooks.h"

#include "sheets/stock/SheetRegistry.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "tree/TreeProfileTip.h"

void InstallDefaultTreeHooks(QHash<QString, TreeHook>& hooks)
{
    for (const StockSheetEntry& sheet : StockSheetTable()) {
        const QString builder = sheet.Builder;
        hooks.insert(builder, [builder](const TreeCall&) { BuildStockSheet(builder); });
    }
    hooks.insert(TreeOp::FG_PortSelected, [](const TreeCall& c) { ::FG_PortSelected(c.Text); });
    hooks.insert(TreeOp::FG_PortfolioLog, [](const TreeCall&) { ::FG_PortfolioLog(); });
    hooks.insert(TreeOp::FG_Portfolio_All, [](const TreeCall&) { ::FG_Portfolio_All(); });
    hooks.insert(TreeOp::ClearPortfolio, [](const TreeCall&) { ::ClearPortfolio(); });
    // The quote sheet of the set belongs to the market sheets; until they fill this hook,
    // the rebuild that the stocks subsystem already asks the main window for is used.
    hooks.insert(TreeOp::FG_Current, [](const TreeCall&) {
        if (Hooks().RebuildCurrentPrices)
            Hooks().RebuildCurrentPrices();
    });
    SetProfileTipSource([] { return GetProfileTip(); });
}
