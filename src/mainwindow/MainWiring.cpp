// The program's wiring between subsystems, run once before the start-up: the main
// window's hooks reach the other subsystems, and their hooks reach the main window.
#include "mainwindow/MainWiring.h"

#include "core/CutWrites.h"
#include "core/settings/Options.h"
#include "core/settings/SettingsHooks.h"
#include "core/SharedState.h"
#include "core/ui/Effects.h"
#include "gridview/frmZoom.h"
#include "gridview/GridViewHooks.h"
#include "gridview/LayoutGrid.h"
#include "gridview/MainGridEvents.h"
#include "gridview/ZoomCommand.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSpeech.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/Markers.h"
#include "messaging/adviser/frmAdviser.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "messaging/mail/SendErrorLog.h"
#include "messaging/NetSetting.h"
#include "messaging/news/News.h"
#include "messaging/SmtpSender.h"
#include "messaging/Thanks.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/NewsTicker.h"
#include "platform/controls/Twips.h"
#include "platform/events/ModalDialog.h"
#include "platform/HelpFile.h"
#include "reports/ReportMenuPopup.h"
#include "reports/SummaryOpt.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USMarketParser.h"
#include "sheets/stock/SheetRegistry.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/SetNames.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "stocks/ui/StockMenu.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"
#include "tree/TreeHooks.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"
#include "webtools/Scr.h"
#include "webtools/WebTools.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {

// Places a dialog centred on the main window, `offset` twips below the ticker.
void PlaceAndShowModal(QDialog *dialog, int offsetTwips)
{
    if (!dialog)
        return;
    if (frmMain *main = MainWindowIfLoaded()) {
        // Owned by the main window: no task-bar entry of its own, kept above the main window.
        if (dialog->parentWidget() != main)
            dialog->setParent(main, dialog->windowFlags() | Qt::Dialog);
        dialog->move(main->x() + main->width() / 2 - dialog->width() / 2,
                     main->y() + (main->NewsTicker1()->Top() + offsetTwips) / 15);
    }
    ExecModal(dialog);
}

} // namespace

namespace {

// Column layout, the main grid's events, the Zoom command and its builders.
void WireGridViews()
{
    MainWindowHooks &h = MainHooks();
    h.LoadLayOut = [] { LoadLayOut(); };
    h.SaveLayOut = [] { SaveLayOut(); };
    h.AttachGrid = [](FlexGrid *fg, QWidget *picSplit) { new MainGridEvents(fg, picSplit, fg ? fg->window() : nullptr); };
    h.Zoom_FG = [] { Zoom_FG(); };
    FixLayOutHook = [] {
        if (frmMain *main = MainWindowIfLoaded())
            FixLayOut(main->FG());
    };
    GridViewHooks &g = GridHooks();
    g.LinkClick = [](FlexGrid *grid, const QString &kind) { GridLinkClick(grid, kind); };
    g.InitTree = [] { initTree(); };
    g.FG_Current = [] { FG_Current(); };
    g.ZoomOwner = []() -> QWidget * { return MainWindowIfLoaded(); };

    // Zoomable builders by name; a sheet whose builder is not listed here does not zoom.
    for (const StockSheetEntry &e : StockSheetTable())
        if (e.Zooms)
            RegisterZoomBuilder(e.Builder, [build = e.Build](const QString &) { build(); });
    RegisterZoomBuilder(QStringLiteral("FG_Current"), [](const QString &) { FG_Current(); });
    RegisterZoomBuilder(QStringLiteral("FG_Funds"), [](const QString &kind) { FG_Funds(kind); });
    RegisterZoomBuilder(QStringLiteral("FG_Coverage"), [](const QString &) { FG_Coverage(); });
    RegisterZoomBuilder(QStringLiteral("FG_Downgrade"), [](const QString &) { FG_Downgrade(); });
    RegisterZoomBuilder(QStringLiteral("FG_Upgrade"), [](const QString &) { FG_Upgrade(); });
    RegisterZoomBuilder(QStringLiteral("FG_SUP"), [](const QString &) { FG_SUP(); });
    RegisterZoomBuilder(QStringLiteral("FG_US"), [](const QString &) { FG_US(); });
    RegisterZoomBuilder(QStringLiteral("FG_WMarket"), [](const QString &) { FG_WMarket(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_Price"), [](const QString &) { FG_IPO_Price(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_Gain"), [](const QString &) { FG_IPO_Gain(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_Loss"), [](const QString &) { FG_IPO_Loss(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_Reg"), [](const QString &) { FG_IPO_Reg(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_With"), [](const QString &) { FG_IPO_With(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_Last"), [](const QString &) { FG_IPO_Last(); });
    RegisterZoomBuilder(QStringLiteral("FG_IPO_News"), [](const QString &) { FG_IPO_News(); });
    RegisterZoomBuilder(QStringLiteral("FG_Portfolio_All"), [](const QString &) { FG_Portfolio_All(); });
    RegisterZoomBuilder(QStringLiteral("FG_PortfolioLog"), [](const QString &) { FG_PortfolioLog(); });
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
    WireGridViews();
    h.ShowNetSetting = [] { ShowNetSetting(); };
    SayCutWritesOfLaterSaves();
    h.ShowThanks = [] { ShowThanks(); };
    h.ShowOptions = [] { PlaceAndShowModal(OptionsWindow(), 700); };
    h.ShowGroups = [] { ShowGroupsDialog(); };
    h.ShowSummaryOpt = [] {
        frmMain *main = MainWindowIfLoaded();
        QLabel *panel = main ? main->Panel(4) : nullptr;
        ShowSummaryOpt(main, panel ? panel->mapToGlobal(QPoint(0, 0)) : QPoint());
    };
    h.ShowProperties = [](int row) { ShowProperties(row); };
    h.FG_Click = [] {
        if (frmMain *main = MainWindowIfLoaded())
            GridLinkClick(main->FG(), CurrentView);
    };
    h.ShowScreen = [] {
        Scr *screen = ScreenWindow();
        // Centred on the main window's width counted from the screen's left edge.
        if (frmMain *main = MainWindowIfLoaded())
            screen->move(main->width() / 2 - screen->width() / 2,
                         TwipsToPixels(main->NewsTicker1()->Top() + 700));
        screen->show();
        screen->raise();
    };
    WebHooks().Owner = []() -> QWidget * { return MainWindowIfLoaded(); };
    WebHooks().ShowHelpTopic = [](int topic, const QString &window) { CallHook(MainHooks().ShowHelpTopic, topic, window); };
    InstallWebToolTreeHooks();
    h.PopupReports = [](const QPoint &at) { PopupReportsMenu(MainWindowIfLoaded(), at); };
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

    // Mail, support, adviser and the newsgroup reader.
    h.ShowEmail = [](int kind) {
        ModalDialog<frmEmail> email(MainWindowIfLoaded());
        email->ApplyPreset(kind);
        PlaceAndShowModal(email.get(), 700);
    };
    h.SendErrorLog = [] { SendErrorLog(); };
    h.ShowSupport = [] {
        ModalDialog<frmSupport> support(MainWindowIfLoaded());
        PlaceAndShowModal(support.get(), 0);
    };
    h.ShowAdviser = [] {
        ModalDialog<frmAdviser> adviser(MainWindowIfLoaded());
        PlaceAndShowModal(adviser.get(), 700);
    };
    h.ShowNews = [] {
        News *news = NewsWindow();
        if (frmMain *main = MainWindowIfLoaded())
            news->move(main->x() + (main->width() - news->width()) / 2, main->y() + 300 / 15);
        news->show();
        news->raise();
    };
    AdviserHooksRef().UpdateAdvise = [] { UpdateAdvise(); };
    AdviserHooksRef().UpdateRunActive = [] { return UpdateRunActive(); };
    AdviserHooksRef().ShowHelpTopic = [](int topic, const QString &window) {
        CallHook(MainHooks().ShowHelpTopic, topic, window);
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

    // Every Help button and menu item opens its topic of the help file; the help
    // window named by the caller (">Box", ">Small") is the viewer's own choice here.
    MainHooks().ShowHelpTopic = [](int topic, const QString &) { OpenHelpTopic(topic); };
    HtmlHelpHook = [](int topic, QWidget *) { OpenHelpTopic(topic); };

    // The update run mails a queued feedback message through a private sender; the run
    // opens no boxes, so a refusal goes to the error log and the run's status text.
    SendEmailHook = [](const QString &server, const QString &fromName, const QString &fromAddress,
                       const QString &toName, const QString &toAddress, const QString &subject,
                       const QString &body) {
        return SendEmailLogged(server, fromName, fromAddress, toName, toAddress, subject, body, OutboxSmtpPort);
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
    s.RecaptionStocksRoot = [] { RecaptionStocksRoot(); };
    s.CollapseAllNodes = [] { CollapseAllNodes(); };
    s.StripDblClick = [](int) {
        if (frmMain *main = MainWindowIfLoaded())
            main->ShowProperties();
    };
    s.UpdateRunBusy = [] { return UpdateRunActive(); };
    s.ShowHelpTopic = [](int topic) { OpenHelpTopic(topic); };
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
