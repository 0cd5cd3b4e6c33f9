// The hook slots the main window fills, and small accessors over MainHost.
#include "stocks/StocksHooks.h"

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"

#include <QWidget>

namespace {
StocksHooks g_hooks;
} // namespace

StocksHooks &Hooks() { return g_hooks; }

void ResetStocksHooks() { g_hooks = StocksHooks{}; }

FlexGrid *MainGrid()
{
    MainHost *host = Host();
    return host ? host->FG() : nullptr;
}

QWidget *MainWindowWidget()
{
    FlexGrid *grid = MainGrid();
    return grid ? grid->window() : nullptr;
}

bool IsUpdateRunBusy()
{
    // A filled hook decides alone. Without it, the first side button's caption stands in: any
    // caption but "Update" means busy.
    if (g_hooks.UpdateRunBusy)
        return g_hooks.UpdateRunBusy();
    MainHost *host = Host();
    // With no host the run counts as not busy.
    return host && host->SideButtonCaption(0) != QLatin1String("Update");
}
