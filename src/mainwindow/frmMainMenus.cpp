// The Start, set, ticker and tray menus of the main window, the key dispatch, the tray
// icon's events and the quit question under the dimmed window.
#include "mainwindow/frmMain.h"

#include "core/ErrorLog.h"
#include "core/SharedState.h"
#include "mainwindow/DimScreen.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/GRP.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/Settings.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/TreeView.h"
#include "platform/events/DoEvents.h"
#include "platform/events/ModalDialog.h"
#include "platform/MsgBox.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace {

// Adds one named item, such as mnuSet_3, whose trigger runs action. The menu is the connection's
// context, so the connection goes when the menu is deleted.
QAction *AddItem(QMenu *menu, const QString &caption, const QString &name, std::function<void()> action)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return a;
}

} // namespace

void frmMain::BuildMenus()
{
    m_mnuStarts = new QMenu(QStringLiteral("Start"), this);
    m_mnuStarts->setObjectName(QStringLiteral("mnuStarts"));

    QMenu *update = m_mnuStarts->addMenu(QStringLiteral("U&pdate"));
    update->setObjectName(QStringLiteral("mnuUpdate"));
    const char *const updateItems[3] = {"Update Selected Group", "Update Selected Stock", "Update All Groups"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = AddItem(update, QString::fromLatin1(updateItems[i]), QStringLiteral("mnuUpdate_%1").arg(i),
                             [this, i] { mnuUpdate_Click(i); });
        // "Update All Groups" is built but hidden, and mnuUpdate_Click ignores index 2 anyway.
        if (i == 2)
            a->setVisible(false);
    }
    m_mnuStarts->addSeparator();

    QMenu *email = m_mnuStarts->addMenu(QStringLiteral("&Email"));
    email->setObjectName(QStringLiteral("mnuEmail"));
    const char *const emailItems[6] = {"New Massage", "Tell It To Your Friend", "Bug Report",
                                       "Send Error Log To Telvor", "Send Feedback To Telvor", "Technical Support "};
    for (int i = 0; i < 6; ++i)
        AddItem(email, QString::fromLatin1(emailItems[i]), QStringLiteral("mnuEmail_%1").arg(i),
                [this, i] { mnuEmail_Click(i); });

    QMenu *setting = m_mnuStarts->addMenu(QStringLiteral("&Setting"));
    setting->setObjectName(QStringLiteral("mnuSetting"));
    const char *const settingItems[6] = {"Daily Consulting", "Stock Data", "Market Data",
                                         "Funds", "Voice Option", "Brixantello Preferences"};
    for (int i = 0; i < 6; ++i)
        AddItem(setting, QString::fromLatin1(settingItems[i]), QStringLiteral("mnuSetting_%1").arg(i),
                [this, i] { mnuSetting_Click(i); });

    QMenu *help = m_mnuStarts->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    const char *const helpItems[6] = {"Documentation", "Getting Started", "How To..",
                                      "References", "Keyboard Shortcut", "Tecnical Support or Questions"};
    for (int i = 0; i < 6; ++i)
        AddItem(help, QString::fromLatin1(helpItems[i]), QStringLiteral("mnuHelp_%1").arg(i),
                [this, i] { mnuHelp_Click(i); });
    help->addSeparator();
    // Relax is numbered 7, after the separator. mnuHelp_Click maps 0 to 5 to help topics and 7 to
    // the relax window, so 6 has no item.
    QAction *relax = AddItem(help, QStringLiteral("Relax"), QStringLiteral("mnuHelp_7"), [this] { mnuHelp_Click(7); });
    relax->setShortcut(QKeySequence(Qt::Key_F9));
    relax->setShortcutContext(Qt::WidgetShortcut); // the key preview raises it, not the menu

    AddItem(m_mnuStarts, QStringLiteral("&About Brixantello"), QStringLiteral("mnuAbout"), [this] { mnuAbout_Click(); });
    m_mnuStarts->addSeparator();
    AddItem(m_mnuStarts, QStringLiteral("Sh&ut Down  (Alt X)"), QStringLiteral("mnuShutDown"), [this] { mnuStart_Quit(); });

    m_mnuSets = new QMenu(QStringLiteral("Sets"), this);
    m_mnuSets->setObjectName(QStringLiteral("mnuSets"));
    // Twenty-one checkable set items, captioned Group0 to Group20 here, each triggering
    // mnuSet_Click with its own index and stored in m_mnuSet at that index.
    for (int i = 0; i < 21; ++i) {
        QAction *a = AddItem(m_mnuSets, QStringLiteral("Group%1").arg(i), QStringLiteral("mnuSet_%1").arg(i),
                             [this, i] { mnuSet_Click(i); });
        a->setCheckable(true);
        m_mnuSet[i] = a;
    }

    BuildTickerMenu();

    m_mnuTrays = new QMenu(QStringLiteral("Tray"), this);
    m_mnuTrays->setObjectName(QStringLiteral("mnuTrays"));
    // m_mnuTray also keeps the separators, so slot k of the array is the k-th entry of the menu.
    // Update, New Massage, Help and About reuse the side-button, email and help handlers.
    m_mnuTray[0] = AddItem(m_mnuTrays, QStringLiteral("Update"), QStringLiteral("mnuTray_0"), [this] { Picture1_Click(0); });
    m_mnuTray[1] = m_mnuTrays->addSeparator();
    m_mnuTray[2] = AddItem(m_mnuTrays, QStringLiteral("New Massage"), QStringLiteral("mnuTray_2"), [this] { mnuEmail_Click(0); });
    m_mnuTray[3] = AddItem(m_mnuTrays, QStringLiteral("Tell It To Your Friend"), QStringLiteral("mnuTray_3"), [this] { mnuEmail_Click(1); });
    m_mnuTray[4] = m_mnuTrays->addSeparator();
    m_mnuTray[5] = AddItem(m_mnuTrays, QStringLiteral("Help"), QStringLiteral("mnuTray_5"), [this] { mnuHelp_Click(0); });
    m_mnuTray[6] = AddItem(m_mnuTrays, QStringLiteral("About"), QStringLiteral("mnuTray_6"), [this] { mnuAbout_Click(); });
    m_mnuTray[7] = m_mnuTrays->addSeparator();
    m_mnuTray[8] = AddItem(m_mnuTrays, QStringLiteral("Shut Down Brixantello"), QStringLiteral("mnuTray_8"), [this] { mnuStart_Quit(); });
}

void frmMain::BuildTickerMenu()
{
    m_mnuTickers = new QMenu(QStringLiteral("Ticker"), this);
    m_mnuTickers->setObjectName(QStringLiteral("mnuTickers"));
    const char *const items[13] = {"Selected Stock Headlines", "Selected Stock Prices", "-",
                                   "All Stocks Headlines", "All Stocks Price", "-",
                                   "Market Headlines", "-", "Put on air selected  stock headlines",
                                   "Put on air selected stock Prices", "-", "Put on air all news headlines",
                                   "Put on air all stocks Prices"};
    for (int i = 0; i < 13; ++i) {
        QAction *a;
        // A "-" entry becomes a separator but still takes its slot. This keeps item i at index i
        // in m_mnuTicker and in the index passed to mnuTicker_Click; for example, "Market
        // Headlines" is 6.
        if (QLatin1String(items[i]) == QLatin1String("-")) {
            a = m_mnuTickers->addSeparator();
        } else {
            a = AddItem(m_mnuTickers, QString::fromLatin1(items[i]), QStringLiteral("mnuTicker_%1").arg(i),
                        [this, i] { mnuTicker_Click(i); });
            // Only items 0 to 7, the feed choices, are checkable. The put-on-air items 8 to 12 are
            // plain commands.
            a->setCheckable(i < 8);
        }
        m_mnuTicker[i] = a;
    }
    // The ticker starts with selected stock headlines checked.
    m_mnuTicker[0]->setChecked(true);
}

void frmMain::mnuUpdate_Click(int index)
{
    // Index 0 sets SelectedStockOnly to 0 and index 1 sets it to -1. Either one then runs side
    // button 0 as a click would, so a "Stop" caption stops rather than updates. Other indexes
    // return with nothing changed.
    if (index == 0)
        SelectedStockOnly = 0;
    else if (index == 1)
        SelectedStockOnly = -1;
    else
        return;
    Picture1_Click(0);
}

void frmMain::mnuEmail_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
        // Email items 0 to 2 share one hook that is given the index, and are skipped while it is
        // unset. The tray's two email items arrive here as 0 and 1.
        if (MainHooks().ShowEmail)
            MainHooks().ShowEmail(index);
        break;
    case 3:
        CallHook(MainHooks().SendErrorLog);
        break;
    case 4:
        CallHook(MainHooks().ShowThanks);
        break;
    case 5:
        CallHook(MainHooks().ShowSupport);
        break;
    default:
        break;
    }
}

void frmMain::mnuSetting_Click(int index)
{
    // Records the chosen page under FrmNav, then opens options through the same hook as side
    // button 6.
    TryStep([&] { StoreSetting(QStringLiteral("FrmNav"), QString::number(index)); });
    CallHook(MainHooks().ShowOptions);
}

void frmMain::mnuHelp_Click(int index)
{
    // Help indexes 0 to 5 map in order to these topic numbers. The first four pass ">Box" and the
    // last two ">Small"; for example, index 4 "Keyboard Shortcut" passes 1009 with ">Small".
    static const int topics[6] = {1001, 1012, 1011, 1013, 1009, 1008};
    if (index >= 0 && index < 6) {
        if (MainHooks().ShowHelpTopic)
            MainHooks().ShowHelpTopic(topics[index], index < 4 ? QStringLiteral(">Box") : QStringLiteral(">Small"));
    } else if (index == 7) {
        ShowRelax();
        DoEvents();
    }
}

void frmMain::ShowRelax()
{
    ShowRelaxWindow();
}

void frmMain::mnuAbout_Click()
{
    // The splash window doubles as the About box, renamed frmAbout and run modally over the main
    // window.
    ModalDialog<frmSplash> about(this);
    about->setObjectName(QStringLiteral("frmAbout"));
    about.Exec();
}

bool frmMain::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Maps the key to a shortcut and replays the matching button or menu click, so keys and clicks
    // share one path. It returns false only for None, telling the caller the key was not used.
    switch (ShortcutOf(key, modifiers)) {
    case MainShortcut::None:
        return false;
    case MainShortcut::ShutDown:
        mnuStart_Quit();
        break;
    case MainShortcut::StartMenu:
        Panel1_Click(0);
        break;
    case MainShortcut::SetMenu:
        Panel1_Click(1);
        break;
    case MainShortcut::Chat:
        Panel1_Click(2);
        break;
    case MainShortcut::Adviser:
        Panel1_Click(3);
        break;
    case MainShortcut::Summary:
        Panel1_Click(4);
        break;
    case MainShortcut::Reports:
        Panel1_Click(5);
        break;
    case MainShortcut::UpdateOrStop:
        Picture1_Click(0);
        break;
    case MainShortcut::FocusTree:
        m_tree->setFocus();
        break;
    case MainShortcut::FocusGrid:
        m_fg->setFocus();
        break;
    case MainShortcut::Relax:
        mnuHelp_Click(7);
        break;
    case MainShortcut::TickerMenu:
        Picture1_Click(1);
        break;
    case MainShortcut::Veduda:
        Picture1_Click(2);
        break;
    case MainShortcut::Zoom:
        Picture1_Click(3);
        break;
    case MainShortcut::Screen:
        Picture1_Click(5);
        break;
    case MainShortcut::Setting:
        Picture1_Click(6);
        break;
    case MainShortcut::StopUpdate:
        // Unlike UpdateOrStop, this calls the stop hook whatever button 0 shows.
        CallHook(MainHooks().StopUpdate);
        break;
    }
    return true;
}

// ---------------------------------------------------------------- tray

void frmMain::Tray_DoubleClick()
{
    Picture1_Click(0);
}

void frmMain::Tray_Activate()
{
    // Only a minimized window is restored; otherwise activation does nothing.
    if (isMinimized())
        showNormal();
}

void frmMain::Tray_MenuRequest()
{
    // Opens at the pointer in global coordinates, not through PopupAt, which takes client pixels.
    m_mnuTrays->popup(QCursor::pos());
}

// ---------------------------------------------------------------- quit

void frmMain::mnuStart_Quit()
{
    // The ShutDown setting decides whether to ask. A value of 0 or an empty value quits at once.
    // Because quiet starts true, a failing comparison step also exits without the question.
    Variant answer;
    TryStep([&] { answer = Setting(QStringLiteral("ShutDown")); });
    bool quiet = true;
    TryStep([&] { quiet = answer == 0 || answer == QString(); });
    if (quiet) {
        ExitProgram();
        return;
    }
    // The window is dimmed behind the question and undimmed only on No. On Yes, ExitProgram runs
    // with the overlay still present.
    DimWindow();
    const int reply = MsgBox(this, QStringLiteral("Do you realy want to quit Brixantello?"), vbQuestion | vbYesNo,
                             QStringLiteral("Shut Down Brixantello"));
    if (reply == vbYes) {
        ExitProgram();
    } else {
        ResetScreen();
    }
}

void frmMain::DimWindow()
{
    // At most one overlay exists; a second call while dimmed does nothing.
    if (m_dim)
        return;
    // A failed overlay is logged and leaves m_dim null. The quit question still appears, and
    // Dimmed() stays false.
    try {
        m_dim = new DimOverlay(this);
    } catch (const std::exception &e) {
        LogError(QString::fromLocal8Bit(e.what()), 0, QString(), QStringLiteral("DimScreen_DimWindow"));
    }
}

void frmMain::ResetScreen()
{
    if (!m_dim)
        return;
    // Clearing m_dim after the delete lets the next DimWindow build a new overlay. update()
    // schedules a repaint of the area the overlay covered.
    delete m_dim;
    m_dim = nullptr;
    update();
}

bool frmMain::Dimmed() const
{
    return m_dim != nullptr;
}
