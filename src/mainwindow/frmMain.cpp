// The main window's controls, its load and start-up work, the set selection, the
// MainHost members and the exit routine.
#include "mainwindow/frmMain.h"

#include "core/ErrorLog.h"
#include "core/settings/DialogFont.h"
#include "core/SharedState.h"
#include "core/ui/clsFormResize.h"
#include "core/ui/ProgramImages.h"
#include "core/ui/Skins.h"
#include "mainwindow/DimScreen.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/ScaleCaptions.h"
#include "mainwindow/Settings.h"
#include "mainwindow/SplitterGrip.h"
#include "mainwindow/StatusPanel.h"
#include "platform/controls/ControlTag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/NewsTicker.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WindowUpdateLock.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/MsgBox.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"
#include "platform/runtime/VbError.h"
#include "stocks/Stock.h"
#include "stocks/StockFiles.h"
#include "tree/TreeEvents.h"
#include "update/AutoUpdateTimer.h"
#include "update/UpdateRun.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// A QPointer becomes null once the window is deleted, so MainWindowIfLoaded then gives null
// instead of a dangling pointer, and MainWindow() builds a new window.
QPointer<frmMain> g_main;

// Inner size of the window at design, in twips.
constexpr int DesignInnerWidth = 9390;
// The window's design size, 9390 x 6300 twips, is converted to pixels once in BuildControls and
// then also serves as its minimum size.
constexpr int DesignInnerHeight = 6300;
// Docked heights, converted anew on every resize in Form_Resize.
constexpr int TickerHeight = 390;
constexpr int StatusBarHeight = 285;
// The tree height and the top of the lower strip arrow are put back in ScaleControls when the
// splitter returns to its recorded place.
constexpr int DesignTreeHeight = 2775;
constexpr int DesignImgDnTop = 2640;

// Parallel arrays indexed by side-button number 0..6: the caption and the tip of button i must
// stay at the same index.
const char *const SideCaptions[7] = {"Update", "Ticker", "Veduda", "Zoom", "Stocks", "Screen", "Setting"};
const char *const SideTips[7] = {
    "Connect to the Internet and update data (Alt U or F4)", "Ticker (Alt T)", "Read Latest Veduda (Alt O)",
    "Zoom Data Sheet (Alt Z)", "Manage Stocks (Alt S)", "Show Screen (Alt C)",
    "Stocks and Program Options (Alt N)"};
// Panels 6 and 7 start empty and are drawn sunken; Form_Resize keeps panel 7 at the right end and
// stretches panel 6 up to it.
const char *const PanelCaptions[8] = {"Start", "Groups", "Chat", "Adviser", "Summary", "Reports", "", ""};
const char *const PanelTips[8] = {"Click here to begin (Alt S or F3)",
                                  "Double click to modify (Alt G or F2)",
                                  "Chat With Other Person (Alt H)",
                                  "Get up-to-date with Brixantello analysts Free Tip (Alt A)",
                                  "Generate Stock Summary Report (Alt M)",
                                  "Generate and Export Reports (Alt R)",
                                  "Status",
                                  "Tasks"};
// Pixel places of the status-bar labels (the bar measures in pixels).
const int PanelLeft[8] = {4, 50, 150, 192, 248, 310, 366, 560};
// Pixel lefts and widths of the eight panels, e.g. panel 6 runs from 366 over 190 pixels at
// design.
const int PanelWidth[8] = {42, 96, 38, 52, 58, 52, 190, 62};
const char *const ScaleCaptions[5] = {"Sell", "Underperform", "Hold", "Buy", "Strong Buy"};
// Design lefts in twips of the five scale captions; PlaceScaleCaptions moves them again on every
// resize.
const int ScaleDesignLeft[5] = {3120, 3885, 5340, 6225, 6915};

void SetTag(QWidget *w, const char *tag, const char *typeName = nullptr)
{
    // The tag string is read by the layout code; a type name is set only where one is given.
    SetControlTag(w, QString::fromLatin1(tag));
    if (typeName)
        SetControlTypeName(w, QString::fromLatin1(typeName));
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    // Plain text keeps a caption that holds "<" from being taken for rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The rating scale's captions: the title face, small and italic.
QFont ScaleCaptionFont()
{
    QFont f(QStringLiteral("Times New Roman"));
    // UseTitleFace works on the font first, and the size and italic are set after it, so they stay
    // as given whatever face it picks.
    UseTitleFace(f);
    f.setPointSizeF(8.25);
    f.setItalic(true);
    return f;
}
// The smallest type the scale's captions are set in to fit their bar.
constexpr int SmallestScalePixels = 7;

} // namespace

frmMain *MainWindow()
{
    // The window is built and loaded on the first call only, so the first caller of MainWindow()
    // runs the whole of Form_Load.
    if (!g_main) {
        g_main = new frmMain();
        // Closing hides the window rather than deleting it, so g_main stays valid after a close.
        g_main->setAttribute(Qt::WA_DeleteOnClose, false);
        g_main->Form_Load();
    }
    return g_main;
}

frmMain *MainWindowIfLoaded()
{
    // Builds nothing: null until MainWindow() has run.
    return g_main;
}

std::function<void()> &frmMain::EndProgram()
{
    // A function-local static returned by reference, so assigning to it changes what ExitProgram
    // ends with; by default it hides every top-level window and makes the event loop return 0.
    static std::function<void()> end = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };
    return end;
}

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brixantello 5.1"));
    setMouseTracking(true);
    BuildControls();
    BuildMenus();
    BuildTray();
    // The window's own, so that its close stops the strip's walk.
    m_tmrNav.setParent(this);
    // The strip walk advances once every 100 ms while the timer runs.
    m_tmrNav.setInterval(100);
    connect(&m_tmrNav, &QTimer::timeout, this, &frmMain::StripTick);
    // The window registers itself as the MainHost and as the parent of message boxes; the
    // destructor undoes both.
    SetHost(this);
    SetMsgBoxParent(this);
    m_keyPreview = new KeyPreview(this);
}

frmMain::~frmMain()
{
    delete m_resize;
    // The hook's callbacks capture this window, so they are cleared before it goes.
    SetRatingPicturesHook({}, {});
    // The host is cleared only while it is still this window, so a host set after it is left
    // alone.
    if (Host() == this)
        SetHost(nullptr);
    SetMsgBoxParent(nullptr);
}

// ---------------------------------------------------------------- controls

void frmMain::BuildControls()
{
    // The window opens at its design size, converted from twips.
    resize(TwipsToPixels(DesignInnerWidth), TwipsToPixels(DesignInnerHeight));
    // Below its design size the layout would overlap (bars over the tree and the side buttons).
    setMinimumSize(size());

    m_ticker = new NewsTicker(this);
    m_ticker->setObjectName(QStringLiteral("NewsTicker1"));
    m_ticker->setBackColor(0x000000);
    m_ticker->setClickColor(255);
    m_ticker->setHighlightColor(16711680);
    m_ticker->setScrollDelay(20);
    m_ticker->setCursor(Qt::PointingHandCursor);
    QFont tf(QStringLiteral("MS Sans Serif"));
    tf.setPointSizeF(8.25);
    m_ticker->setFont(tf);
    // "@" is the tag given to controls the layout places itself rather than scaling them.
    SetTag(m_ticker, "@");
    connect(m_ticker, &NewsTicker::Click, this, &frmMain::NewsTicker_Click);

    BuildSideButtons();
    BuildStatusBar();
    BuildContainer();

    // Inet, Winsock and the auto-update timer are the window's children and go with it.
    m_inet = new Inet(this);
    m_winsock = new Winsock(this);
    m_autoUpdate = new AutoUpdateTimer(this);
}

void frmMain::BuildSideButtons()
{
    m_frmButtom = new QFrame(this);
    m_frmButtom->setObjectName(QStringLiteral("frmButtom"));
    m_frmButtom->setMouseTracking(true);
    m_frmButtom->installEventFilter(this);
    MoveTwips(m_frmButtom, 8040, 600, 1335, 5415);
    SetTag(m_frmButtom, "@L,T,W,H", "Frame");
    // The frame's 5415 twips split into seven slots of 773 twips: picture i starts at 773 * i +
    // 30, its caption at 773 * i + 540, just under the 510-twip picture.
    const int slot = 5415 / 7;
    for (int i = 0; i < 7; ++i) {
        auto *pic = NewLabel(m_frmButtom, QStringLiteral("Picture1_%1").arg(i));
        pic->setAlignment(Qt::AlignCenter);
        pic->setMouseTracking(true);
        pic->setToolTip(QString::fromLatin1(SideTips[i]));
        pic->installEventFilter(this);
        MoveTwips(pic, 15, slot * i + 30, 1305, 510);
        SetTag(pic, "@T,L,W,H", "PictureBox");
        m_picture1[i] = pic;
        SetSideButtonPicture(i, QStringLiteral("B1"));

        auto *desc = NewLabel(m_frmButtom, QStringLiteral("lblDesc_%1").arg(i),
                              QString::fromLatin1(SideCaptions[i]));
        desc->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        desc->setStyleSheet(QStringLiteral("color: #808080;"));
        desc->setMouseTracking(true);
        desc->installEventFilter(this);
        MoveTwips(desc, 15, slot * i + 540, 1305, 225);
        SetTag(desc, "@T,L,W,H");
        m_lblDesc[i] = desc;
    }
}

void frmMain::BuildStatusBar()
{
    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setAutoFillBackground(true);
    QPalette pal = m_statusBar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_statusBar->setPalette(pal);
    m_statusBar->setMouseTracking(true);
    m_statusBar->installEventFilter(this);
    SetTag(m_statusBar, "@", "PictureBox");

    m_rect = new QFrame(m_statusBar);
    m_rect->setObjectName(QStringLiteral("Rect"));
    m_rect->setStyleSheet(QStringLiteral("QFrame#Rect { border: 1px solid #00FF00; border-radius: 5px; background: transparent; }"));
    // The outline never takes the mouse, so the panel under it still gets hovers and clicks.
    m_rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rect->setGeometry(PanelLeft[0], 0, PanelWidth[0], TwipsToPixels(StatusBarHeight));
    m_rect->hide(); // shown over a button only while the pointer is on it
    SetTag(m_rect, "@", "Shape");
    for (int i = 0; i < 8; ++i) {
        auto *p = new StatusPanel(m_statusBar);
        p->setObjectName(QStringLiteral("Panel1_%1").arg(i));
        p->setText(QString::fromLatin1(PanelCaptions[i]));
        p->SetDesignTip(QString::fromLatin1(PanelTips[i]));
        p->setMouseTracking(true);
        p->installEventFilter(this);
        // Panels 6 and 7, the status text and the task counter, are the sunken ones.
        if (i >= 6)
            p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SetTag(p, "@"); // the bar places its labels itself
        m_panel1[i] = p;
    }
    ResetPanels();
    // The panels were created after the outline and would cover it; raising it keeps it drawn on
    // top of them.
    m_rect->raise();
}

void frmMain::BuildContainer()
{
    m_picCont = new QWidget(this);
    m_picCont->setObjectName(QStringLiteral("PicCont"));
    m_picCont->setMouseTracking(true);
    m_picCont->installEventFilter(this);
    MoveTwips(m_picCont, 120, 600, 7935, 5415);
    SetTag(m_picCont, "@W,H,T", "PictureBox");

    m_tree = new TreeView(m_picCont);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    MoveTwips(m_tree, 0, 0, 2415, DesignTreeHeight);
    SetTag(m_tree, "@");
    // The window keeps ownership of the image list through the shared pointer; the tree only gets
    // a raw pointer to it.
    m_treeImages = std::make_shared<ImageList>();
    FillTreeImageList(*m_treeImages);
    m_tree->setImageList(m_treeImages.get());
    // ConnectTree returns the stock context menu, which the window keeps.
    m_stockMenu = ConnectTree(m_tree);

    m_imgUp = NewLabel(m_picCont, QStringLiteral("ImgUp"));
    MoveTwips(m_imgUp, 2400, 0, 750, 300);
    m_imgUp->setPixmap(LoadResPicture(QStringLiteral("UP")));
    m_imgDn = NewLabel(m_picCont, QStringLiteral("ImgDn"));
    MoveTwips(m_imgDn, 2400, DesignImgDnTop, 750, 300);
    m_imgDn->setPixmap(LoadResPicture(QStringLiteral("DN")));
    for (QLabel *arrow : {m_imgUp, m_imgDn}) {
        arrow->setMouseTracking(true);
        arrow->installEventFilter(this);
        SetTag(arrow, "@L", "Image");
    }

    // The highlight sits below the labels so their text stays readable on it.
    m_shape1 = new QFrame(m_picCont);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #FFFF00; border-radius: 6px; }"));
    MoveTwips(m_shape1, 2520, 0, 615, 255);
    SetTag(m_shape1, "@", "Shape");
    m_shape1->hide();

    for (int i = 0; i < 5; ++i) {
        auto *l = NewLabel(m_picCont, QStringLiteral("lblDsc_%1").arg(i), QString::fromLatin1(ScaleCaptions[i]));
        l->setFont(ScaleCaptionFont());
        l->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent;"));
        // Each caption is sized to its text here; PlaceScaleCaptions sets the type and places them
        // again on every resize.
        l->adjustSize();
        SetTwipsLeft(l, ScaleDesignLeft[i]);
        SetTwipsTop(l, 0);
        SetTag(l, "@");
        m_lblDsc[i] = l;
    }

    for (int k = 0; k < 7; ++k) {
        auto *lbl = NewLabel(m_picCont, QStringLiteral("lblSbl_%1").arg(k), QStringLiteral(" "));
        MoveTwips(lbl, 2520, 240 + 360 * k, 735, 255);
        // A translucent background lets the highlight show through behind the marked line.
        lbl->setAttribute(Qt::WA_TranslucentBackground);
        lbl->setMouseTracking(true);
        lbl->installEventFilter(this);
        SetTag(lbl, "@L");
        m_lblSbl[k] = lbl;

        auto *img = new RatingPicture(m_picCont);
        img->setObjectName(QStringLiteral("img_%1").arg(k));
        MoveTwips(img, 3120, 240 + 360 * k, 4575, 315);
        img->installEventFilter(this);
        SetTag(img, "@L", "PictureBox");
        // k is captured by value, so each picture selects its own line.
        connect(img, &RatingPicture::Clicked, this, [this, k] { SelectLine(k); });
        connect(img, &RatingPicture::DoubleClicked, this, [this] { ShowProperties(); });
        m_img[k] = img;
    }

    m_splitter = new SplitterGrip(m_picCont);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setToolTip(QStringLiteral("Drag, Or Double Click To Change Sheet Size"));
    m_splitter->setCursor(LoadResCursor(103));
    m_splitter->installEventFilter(this);
    MoveTwips(m_splitter, 0, 2880, 7695, SplitterGrip::HeightTwips);
    SetTag(m_splitter, "@W,t", "PictureBox");

    m_fg = new FlexGrid(m_picCont);
    m_fg->setObjectName(QStringLiteral("FG"));
    MoveTwips(m_fg, 0, 3120, 7695, 2175);
    // Any mouse movement over the grid stops the strip's scrolling.
    connect(m_fg, &FlexGrid::MouseMove, this, [this] { StopStripScroll(); });
    connect(m_fg, &FlexGrid::Click, this, [] { CallHook(MainHooks().FG_Click); });

    m_picSplit = new QWidget(m_picCont);
    m_picSplit->setObjectName(QStringLiteral("picSplit"));
    // A 30-twip bar, hidden until a column is dragged.
    MoveTwips(m_picSplit, 7560, 3120, 30, 2175);
    // A solid bar: the drop place of a dragged column must stand out from the grid lines.
    m_picSplit->setAutoFillBackground(true);
    QPalette splitPal = m_picSplit->palette();
    splitPal.setColor(QPalette::Window, Qt::black);
    m_picSplit->setPalette(splitPal);
    SetTag(m_picSplit, "@H", "PictureBox");
    m_picSplit->hide();
    // The grid hooks get the grid and the drop bar together.
    CallHook(MainHooks().AttachGrid, m_fg, m_picSplit);
}

void frmMain::BuildTray()
{
    m_tray = new TrayIcon(this);
    m_tray->setToolTip(QStringLiteral("Double Click To Update"));
    m_tray->setIcon(ProgramIcon());
    connect(m_tray, &TrayIcon::TrayDoubleClick, this, &frmMain::Tray_DoubleClick);
    connect(m_tray, &TrayIcon::TrayActivate, this, [this](int) { Tray_Activate(); });
    connect(m_tray, &TrayIcon::TrayMenuRequest, this, &frmMain::Tray_MenuRequest);
}

// ---------------------------------------------------------------- load

void frmMain::Form_Load()
{
    try {
        // The window is centred across the primary screen's free width, 10 twips from the top;
        // with no screen it stays where it is.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().width() / 2 - frameGeometry().width() / 2, TwipsToPixels(10));
        LoadData();
        m_splitterDragY = 0x7FFFFFFF;
        // The splitter may go down at most to the grid's design top.
        m_splitterMaxTop = static_cast<short>(TwipsTop(m_fg));
        Form_Resize(); // records the design layout
        // RowHeightUnit is read only after the first layout pass has set the grid's size.
        RowHeightUnit = static_cast<short>(m_fg->RowHeight(0));
        m_splitter->setCursor(LoadResCursor(103));
        m_tray->setVisible(true); // nothing happens where the desktop has no tray
    } catch (const VbError &e) {
        // A failure is logged and the load goes on to mark the window as loaded, so a later exit
        // still runs the full routine.
        LogError(e, QStringLiteral("frmMain_Form_Load"));
    } catch (const std::exception &e) {
        LogError(QString::fromLocal8Bit(e.what()), 0, QString(), QStringLiteral("frmMain_Form_Load"));
    }
    m_loaded = true;
}

void frmMain::LoadData()
{
    try {
        // BaseCaption keeps the title as it stands before any update changes it.
        BaseCaption = Caption();
        StopFlag = 0;
        // The splash bar climbs from 60 to 100 as each stage of the load ends.
        SplashProgress(60);
        for (const QString &folder : CacheFolders()) {
            const QString path = JoinPath(AppPath(), folder);
            // Only missing cache folders are made; DoEvents after each keeps the splash drawing.
            if (!QFileInfo::exists(path)) {
                QDir().mkpath(path);
                DoEvents();
            }
        }
        SplashProgress(65);
        SetRatingPicturesHook(
            [this](const QPixmap &bar) {
                for (RatingPicture *img : m_img)
                    img->SetPicture(bar);
                // A new bar picture clears the drawing: the markers go back on at once.
                RedrawStripMarkers();
            },
            [this] { return m_img[0]->size(); });
        LoadSkin();
        SplashProgress(70);
        FractionsFlag = Setting(QStringLiteral("Fractions"));
        VolumeFlag = Setting(QStringLiteral("Volume"));
        LoadSets();
        SplashProgress(75);
        const Variant lastGroup = Setting(QStringLiteral("LastGroup"));
        // No stored set, or an empty one, opens set 0; a number is cut to a short, e.g. "3" opens
        // set 3, and a number outside 0..20 leaves mnuSet_Click doing nothing.
        const int set = (lastGroup.IsEmpty() || lastGroup == QString()) ? 0
                                                                         : static_cast<short>(lastGroup.ToDouble());
        // The set click does the rest: it reads the stocks and prices, and refreshes the strip,
        // tree, grid and ticker.
        mnuSet_Click(set);
        m_currentNodeIndex = 1;
        UpdateInterval = static_cast<qint16>(Setting(QStringLiteral("AutoUpdate")).ToDouble());
        SplashProgress(80);
        CallHook(MainHooks().LoadLayOut);
        SplashProgress(85);
        DoEvents();
        LoadPrices();
        SplashProgress(90);
        ShowRec();
        DoEvents();
        SplashProgress(100);
        // This is the normal close of the splash; if the load threw before reaching it,
        // changeEvent closes it on activation.
        CloseSplash();
        DoEvents();
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("frmMain_LoadData"));
    }
}

void frmMain::EnableAutoUpdate(bool enabled)
{
    if (enabled)
        m_autoUpdate->Timer1.start();
    else
        m_autoUpdate->Timer1.stop();
}

void frmMain::LoadSets()
{
    for (int n = 0; n < 21; ++n) {
        QString name;
        if (MainHooks().SetName)
            name = MainHooks().SetName(n);
        if (name.isEmpty())
            name = QStringLiteral("Group") + QString::number(n);
        // A menu takes "&" as the mark of its access key: the user's name is shown as typed.
        m_mnuSet[n]->setText(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The data keeps the name unescaped, so panel 1 later shows "A&B" and not "A&&B".
        m_mnuSet[n]->setData(name);
    }
}

void frmMain::mnuSet_Click(int index)
{
    // Only the 21 sets exist; any other number would read and remember a set file that
    // no menu item can show.
    if (index < 0 || index > 20)
        return;
    // An update run fetches for the set it started with, and its tasks stop when the set
    // changes: the set stays until the run ends, as in the groups dialog. The menu's own
    // click has ticked the item: the tick goes back to the current set.
    if (index != CurrentSet && UpdateRunActive()) {
        // Every item is ticked again from CurrentSet, which undoes the tick the click has just
        // set.
        TryStep([&] {
            for (int i = 0; i < 21; ++i)
                m_mnuSet[i]->setChecked(i == CurrentSet);
        });
        MsgBox(this,
               QStringLiteral("The set cannot be changed while an update is running.\r\n"
                              "Please wait until it ends, or stop it."),
               vbInformation, QStringLiteral("Update running"));
        return;
    }
    TryStep([&] {
        for (QAction *a : m_mnuSet)
            a->setChecked(false);
        m_mnuSet[index]->setChecked(true);
    });
    // Stored first, so the next start opens this set.
    TryStep([&] { StoreSetting(QStringLiteral("LastGroup"), QString::number(index)); });
    // CurrentSet changes before ReadStocks runs, and the current symbol is checked only after the
    // new set's stocks are read.
    CurrentSet = index;
    TryStep([&] { ClearStrip(); });
    TryStep([&] { ReadStocks(); });
    // A stock of another set is not current in this one.
    TryStep([&] {
        if (!CurrentSymbol.isEmpty() && FindStock(CurrentSymbol) == StockNotFound)
            CurrentSymbol.clear();
    });
    TryStep([&] {
        LoadPrices();
        ShowRec();
    });
    TryStep([&] {
        // Only the current stock's line is bold, and none when it is not in this set.
        int current = -1;
        // The loop does not stop at a match, so the last matching line wins; with no match current
        // stays -1 and no line is bold.
        for (int k = 0; k < StripLineCount; ++k)
            if (!CurrentSymbol.isEmpty() && m_strip[k].Caption == CurrentSymbol)
                current = k;
        MarkStripLine(m_strip, current);
        ApplyStrip();
    });
    // The panel shows the unescaped name kept in the item's data.
    TryStep([&] { SetPanelText(1, m_mnuSet[index]->data().toString()); });
    TryStep([&] { CallHook(MainHooks().initTree); });
    TryStep([&] {
        if (CurrentView == QLatin1String("Current")) {
            // The grid's update lock is held only while FG_Current runs.
            WindowUpdateLock lock(m_fg);
            CallHook(MainHooks().FG_Current);
        }
    });
    TryStep([&] { RefreshTicker(); });
}

void frmMain::ExitProgram()
{
    // A second call, e.g. from a close event arriving during one of the DoEvents below, returns at
    // once.
    if (m_exiting)
        return;
    m_exiting = true;
    StopFlag = -1;
    // Transfers still running end without writing, and every wait ends.
    MarkProgramQuitting();
    TryStep([] { CallHook(MainHooks().SaveLayOut); });
    // Each DoEvents between the steps lets pending events run before the next teardown step.
    DoEvents();
    ResetScreen();
    DoEvents();
    TryStep([] { DestroyHdcs(); });
    DoEvents();
    // The tray icon is hidden before the program ends.
    if (m_tray)
        m_tray->setVisible(false);
    EndProgram()();
}

void QuitAsExit()
{
    // Only a window that finished Form_Load runs the full exit; before that the program is just
    // marked as quitting and the loop exits with 0.
    if (g_main && g_main->m_loaded) {
        g_main->ExitProgram();
        return;
    }
    MarkProgramQuitting();
    QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar quits without the question.
    ExitProgram();
    // ExitProgram has already run by the time the base handler sees the close.
    QWidget::closeEvent(event);
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Activation closes a splash that the load did not get to close.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TryStep([] { CloseSplash(); });
}

void frmMain::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Only a click on the bare background between the controls, not one that a child
    // left unused and passed up.
    if (!childAt(event->position().toPoint()))
        Form_Click();
}

void frmMain::Form_Click()
{
    DoEvents();
    // Each box yields: a window further down the list may close while one is open.
    QList<QPointer<QWidget>> windows;
    // The windows are listed first as QPointers, which turn null when a window is deleted while a
    // box is open.
    for (QWidget *w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget> &w : std::as_const(windows)) {
        if (Gone(w))
            continue;
        // A box is shown for each visible, named top-level window that is not a menu, in list
        // order.
        if (!w->objectName().isEmpty() && w->isWindow() && !qobject_cast<QMenu *>(w.data()) && w->isVisible())
            MsgBox(this, w->objectName(), vbOKOnly);
    }
}

// ---------------------------------------------------------------- layout

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    // Docked controls follow the window at once.
    m_ticker->setGeometry(0, 0, width(), TwipsToPixels(TickerHeight));
    const int barHeight = TwipsToPixels(StatusBarHeight);
    m_statusBar->setGeometry(0, height() - barHeight, width(), barHeight);
    for (int i = 0; i < 8; ++i)
        m_panel1[i]->setGeometry(PanelLeft[i], 1, PanelWidth[i], barHeight - 2);
    // E.g. at width 800 panel 7's right edge is 621, short of 796: panel 7 moves to x 734 and
    // panel 6 widens to 734 - 4 - 366 = 364; in a narrower window both keep their design places.
    if (m_panel1[7]->geometry().right() < width() - 4) {
        // The task counter keeps to the right end; the status text takes the room between.
        m_panel1[7]->move(width() - 4 - PanelWidth[7], 1);
        m_panel1[6]->setGeometry(PanelLeft[6], 1, m_panel1[7]->x() - 4 - PanelLeft[6], barHeight - 2);
    }
    // The outline keeps its place and width and follows only the bar's height; with no width at
    // all it is put over panel 0.
    if (m_rect->width() == 0)
        m_rect->setGeometry(m_panel1[0]->x(), 0, m_panel1[0]->width(), barHeight);
    else
        m_rect->resize(m_rect->width(), barHeight);
    try {
        ScaleControls();
        PlaceScaleCaptions();
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("frmMain_Form_Resize"));
    }
}

void frmMain::ScaleControls()
{
    // clsFormResize is made on the first layout pass, with this window as its source.
    if (!m_resize) {
        m_resize = new clsFormResize();
        m_resize->setSourceForm(this);
    }
    m_resize->ScaleControls();
    // The splitter's top is recorded after each scaling pass.
    m_splitterTop = TwipsTop(m_splitter);
    if (m_splitterMoved) {
        // The resize put the splitter and the grid back in their recorded proportions; the
        // tree, the strip's lower arrow and its lines follow, so nothing stays collapsed
        // above the restored splitter.
        m_splitterMoved = false;
        m_unfolded.reset();
        SetTwipsHeight(m_tree, DesignTreeHeight);
        SetTwipsTop(m_imgDn, DesignImgDnTop);
        std::array<bool, StripLineCount> all{};
        all.fill(true);
        ShowStripLines(all);
        // The drop bar follows the grid's new top and height.
        SetTwipsTop(m_picSplit, TwipsTop(m_fg));
        SetTwipsHeight(m_picSplit, TwipsHeight(m_fg));
    }
}

void frmMain::PlaceScaleCaptions()
{
    // Measured in the type they are drawn in, the design's first, then a pixel smaller at a
    // time while they do not all fit over the bar a letter apart.
    const int barLeft = m_img[0]->x();
    const int barWidth = m_img[0]->width();
    QFont font = ScaleCaptionFont();
    std::optional<ScaleLefts> lefts;
    // E.g. design type at 11 pixels that first fits at 9 is tried at 11, 10 and 9; the loop also
    // ends at 7 pixels, fit or not.
    for (int pixels = QFontInfo(font).pixelSize();; --pixels) {
        ScaleLefts widths{};
        for (int i = 0; i < 5; ++i) {
            m_lblDsc[i]->setFont(font);
            m_lblDsc[i]->adjustSize();
            widths[i] = m_lblDsc[i]->width();
        }
        // The average character width is the gap that keeps neighbouring captions apart.
        lefts = ScaleCaptionLefts(widths, barLeft, barWidth, QFontMetrics(font).averageCharWidth());
        if (lefts || pixels <= SmallestScalePixels)
            break;
        font.setPixelSize(pixels - 1);
    }
    for (int i = 0; i < 5; ++i)
        m_lblDsc[i]->move(lefts ? (*lefts)[i] : barLeft + barWidth * i / 5, m_lblDsc[i]->y());
}

void frmMain::PlaceBelowTicker(QWidget *w, int offsetTwips)
{
    if (!w)
        return;
    // The widget is centred on the window's horizontal middle, and its left is kept at 0 or more.
    const int left = x() + width() / 2 - w->width() / 2;
    const int top = TwipsToPixels(m_ticker->Top() + offsetTwips);
    w->move(std::max(0, left), top);
}

void frmMain::PopupAt(QMenu *menu, const QPoint &clientPixels)
{
    // Client pixels are mapped to screen coordinates for the popup.
    menu->popup(mapToGlobal(clientPixels));
}

// ---------------------------------------------------------------- MainHost

QString frmMain::Caption() const
{
    return windowTitle();
}

void frmMain::SetCaption(const QString &text)
{
    setWindowTitle(text);
}

QString frmMain::PanelText(int index) const
{
    // An index outside 0..7 gives an empty text, and the setters below ignore it.
    return (index >= 0 && index < 8) ? m_panel1[index]->text() : QString();
}

void frmMain::SetPanelText(int index, const QString &text)
{
    if (index >= 0 && index < 8)
        m_panel1[index]->SetStatusText(text);
}

void frmMain::SetPanelEnabled(int index, bool enabled)
{
    if (index >= 0 && index < 8)
        m_panel1[index]->setEnabled(enabled);
}

QString frmMain::SideButtonCaption(int index) const
{
    return (index >= 0 && index < 7) ? m_lblDesc[index]->text() : QString();
}

void frmMain::SetSideButtonCaption(int index, const QString &text)
{
    if (index < 0 || index >= 7)
        return;
    // A run has ended exactly when button 0 goes from "Stop" back to "Update".
    const bool runEnded = index == 0 && m_lblDesc[0]->text() == QLatin1String("Stop")
                          && text == QLatin1String("Update");
    m_lblDesc[index]->setText(text);
    // A run has ended: the sheet on show is built again from what it downloaded, as a strip
    // click would, once the run has let go of the window and no other handler is waiting.
    if (runEnded)
        QTimer::singleShot(0, this, [this] { RunAtTopLevel(this, [this] { TryStep([&] { RebuildShownSheet(); }); }); });
}

void frmMain::SetSideButtonEnabled(int index, bool enabled)
{
    if (index >= 0 && index < 7) {
        m_picture1[index]->setEnabled(enabled);
        m_lblDesc[index]->setEnabled(enabled);
    }
}

void frmMain::SetSideButtonPicture(int index, const QString &bitmapName)
{
    // Asking for the picture a button already shows reloads nothing.
    if (index < 0 || index >= 7 || m_pictureName[index] == bitmapName)
        return;
    m_pictureName[index] = bitmapName;
    QPixmap pm = LoadResPicture(bitmapName);
    // Every button's picture fits the button's design size, whatever the window's size, so
    // all seven always match.
    const QSize room(TwipsToPixels(1305), TwipsToPixels(510));
    // Pictures are only ever shrunk, keeping their aspect: one larger than 1305 x 510 twips is
    // scaled down to fit, while a smaller one keeps its size.
    if (pm.width() > room.width() || pm.height() > room.height())
        pm = pm.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture1[index]->setPixmap(pm);
}

void frmMain::ClickSideButton(int index)
{
    Picture1_Click(index);
}

void frmMain::SetTrayMenuCaption(int index, const QString &text)
{
    // An index with no tray item, or an item that is null, is ignored.
    if (index >= 0 && index < int(m_mnuTray.size()) && m_mnuTray[index])
        m_mnuTray[index]->setText(text);
}

void frmMain::SetMousePointer(int pointer)
{
    // Pointer 11 sets the wait cursor once; any other value pops every override cursor, including
    // ones pushed elsewhere, so the normal cursor always comes back.
    if (pointer == 11) {
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

QString frmMain::StripSymbol(int line) const
{
    return (line >= 0 && line < StripLineCount) ? m_strip[line].Caption : QString();
}

int frmMain::StripPictureWidth() const
{
    return m_img[0]->width();
}

void frmMain::DrawStripMarker(int line, int x)
{
    if (line < 0 || line >= StripLineCount)
        return;
    RatingPicture *img = m_img[line];
    // A line without a picture gets the skin's bar first, so the marker always has a bar under it;
    // Cls clears the old marker before the new one is drawn at x.
    img->show();
    if (!img->HasPicture())
        img->SetPicture(CurrentSkinPicture());
    img->Cls();
    img->DrawMarker(CurrentMarkerPicture(), x);
}
