// The program's wiring between subsystems, run once before the start-up: the main
// window's hooks reach the other subsystems, and their hooks reach the main window.
#include "mainwindow/MainWiring.h"

#include "core/settings/Options.h"
#include "core/settings/SettingsHooks.h"
#include "core/ui/Effects.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/Markers.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/NetSetting.h"
#include "messaging/Thanks.h"
#include "platform/controls/NewsTicker.h"
#include "sheets/stock/SheetRegistry.h"
#include "stocks/SetNames.h"
#include "stocks/StocksHooks.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"

#include <QComboBox>

namespace {

// Places a dialog centred on the main window, `offset` twips below the ticker.
void PlaceAndShowModal(QDialog *dialog, int offsetTwips)
{
    if (!dialog)
        return;
    if (frmMain *main = MainWindowIfLoaded()) {
        dialog->move(main->x() + main->width() / 2 - dialog->width() / 2,
                     main->y() + (main->NewsTicker1()->Top() + offsetTwips) / 15);
    }
    dialog->exec();
}

} // namespace

void WireMainWindow()
{
    MainWindowHooks &h = MainHooks();
    h.RunUpdate = [] { RunUpdate(); };
    h.StopUpdate = [] { StopUpdate(); };
    h.initTree = [] { initTree(); };
    h.CollapseStockNodes = [] { CollapseStockNodes(); };
    h.BuildStockSheet = [](const QString &kind) { BuildStockSheet(kind); };
    h.SetName = [](int set) { return SetName(set); };
    h.ShowNetSetting = [] { ShowNetSetting(); };
    h.ShowThanks = [] { ShowThanks(); };
    h.ShowOptions = [] { PlaceAndShowModal(OptionsWindow(), 700); };
    h.SelectedVoice = [] {
        Options *options = OptionsWindow();
        return options && options->cobVoice ? options->cobVoice->currentIndex() : 0;
    };

    // The first-run windows lead to the main window and close the splash.
    ShowMainWindowHook = [] {
        frmMain *main = MainWindow();
        main->show();
        main->raise();
    };
    UnloadSplashHook = [] { CloseSplash(); };

    // What the stocks subsystem asks of the main window.
    StocksHooks &s = Hooks();
    s.LoadSets = [] {
        if (frmMain *main = MainWindowIfLoaded())
            main->LoadSets();
    };
    s.SelectSet = [](int set) {
        if (frmMain *main = MainWindowIfLoaded())
            main->mnuSet_Click(set);
    };
    s.InitTree = [] { initTree(); };
    s.CollapseAllNodes = [] { CollapseAllNodes(); };
    s.StripDblClick = [](int) {
        if (frmMain *main = MainWindowIfLoaded())
            main->ShowProperties();
    };
    s.UpdateRunBusy = [] { return UpdateRunActive(); };

    // What the update run asks of the main window.
    MarkerXHook = [](int w, double r) { return MarkerX(w, r); };
    SetTickerTopHook([] {
        frmMain *main = MainWindowIfLoaded();
        return main ? main->NewsTicker1()->Top() : 0;
    });
}
