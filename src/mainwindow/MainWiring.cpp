// The program's wiring between subsystems, run once before the start-up: the main
// window's hooks reach the other subsystems, and their hooks reach the main window.
#include "mainwindow/MainWiring.h"

#include "core/settings/Options.h"
#include "gridview/frmZoom.h"
#include "mainwindow/frmSpeech.h"
#include "messaging/SmtpSender.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "stocks/ui/StockMenu.h"
#include "tree/TreeHooks.h"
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
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USMarketParser.h"
#include "sheets/stock/SheetRegistry.h"
#include "stocks/SetNames.h"
#include "stocks/StocksHooks.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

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
    h.FG_Current = [] { FG_Current(); };
    h.SetName = [](int set) { return SetName(set); };
    h.ShowNetSetting = [] { ShowNetSetting(); };
    h.ShowThanks = [] { ShowThanks(); };
    h.ShowOptions = [] { PlaceAndShowModal(OptionsWindow(), 700); };
    h.ShowGroups = [] { ShowGroupsDialog(); };
    h.ShowProperties = [](int row) { ShowProperties(row); };
    h.PopupStockMenu = [](const QPoint &at) {
        frmMain *main = MainWindowIfLoaded();
        StockMenu *menu = main ? main->StockContextMenu() : nullptr;
        if (!menu)
            return;
        // From the strip: the stock's commands only, not "Collapse All".
        for (int i = 0; i < 12; ++i)
            if (menu->mnuTree[i])
                menu->mnuTree[i]->setVisible(i >= 2);
        menu->mnuTrees_Click();
        menu->popup(at);
    };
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

    // What the tree asks of the main window.
    SetTreeHook(TreeOp::SelectStock, [](const TreeCall &call) {
        if (frmMain *main = MainWindowIfLoaded())
            main->SelectStock(call.Text);
    });
    SetTreeHook(TreeOp::StopStripScroll, [](const TreeCall &) {
        if (frmMain *main = MainWindowIfLoaded())
            main->StopStripScroll();
    });

    // What the settings window asks of the main window and the speech window.
    AutoUpdateTimerHook = [](bool enabled) {
        if (frmMain *main = MainWindowIfLoaded())
            main->EnableAutoUpdate(enabled);
    };
    VoiceSelectedHook = [](int voiceIndex) {
        frmSpeech *speech = SpeechWindow(nullptr, false);
        if (!speech)
            return;
        SpeechEngine &engine = speech->Engine();
        if (engine.TtsIsSpeaking())
            engine.TtsStop();
        engine.SetTtsMode(voiceIndex + 1);
        engine.SetTtsModeSwitch(engine.TtsModeQuery(engine.TtsMode()) == 1 ? 0 : 1);
    };

    // The update run mails a queued feedback message through a private sender.
    SendEmailHook = [](const QString &server, const QString &fromName, const QString &fromAddress,
                       const QString &toName, const QString &toAddress, const QString &subject,
                       const QString &body) {
        return SendEmail(server, fromName, fromAddress, toName, toAddress, subject, body);
    };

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
    s.RebuildCurrentPrices = [] { FG_Current(); };
    s.NewZoomWindow = [] {
        auto *zoom = new frmZoom();
        return ZoomTarget{zoom, zoom->FG()};
    };

    // What the update run asks of the main window.
    MarkerXHook = [](int w, double r) { return MarkerX(w, r); };
    RebuildCurrentSheetHook = [] { FG_Current(); };
    ParseUSHook = [] { Parse_US(); };
    SetTickerTopHook([] {
        frmMain *main = MainWindowIfLoaded();
        return main ? main->NewsTicker1()->Top() : 0;
    });
}
