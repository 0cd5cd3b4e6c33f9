// The main window: news ticker, side buttons, black status bar, the container with the
// tree, the stock strip, the splitter and the sheet grid; menus, keys, tray and quit.
#pragma once

#include "core/MainHost.h"
#include "mainwindow/StatusPanel.h"
#include "mainwindow/StripModel.h"
#include "mainwindow/TickerFeeds.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ImageList;

class FlexGrid;
class TreeView;
class Inet;
class Winsock;
class NewsTicker;
class TrayIcon;
class QLabel;
class QMenu;
class QAction;
class QFrame;
class RatingPicture;
class DimOverlay;
class clsFormResize;
class KeyPreview;
class AutoUpdateTimer;
class StockMenu;

class frmMain : public QWidget, public MainHost
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's Load: placement, LoadData and the layout variables.
    void Form_Load();
    void LoadData();

    // ---- MainHost ----
    QString Caption() const override;
    void SetCaption(const QString &text) override;
    QString PanelText(int index) const override;
    void SetPanelText(int index, const QString &text) override;
    void SetPanelEnabled(int index, bool enabled) override;
    QString SideButtonCaption(int index) const override;
    void SetSideButtonCaption(int index, const QString &text) override;
    void SetSideButtonEnabled(int index, bool enabled) override;
    void SetSideButtonPicture(int index, const QString &bitmapName) override;
    void ClickSideButton(int index) override;
    void SetTrayMenuCaption(int index, const QString &text) override;
    void SetMousePointer(int pointer) override;
    QString StripSymbol(int line) const override;
    int StripPictureWidth() const override;
    void DrawStripMarker(int line, int x) override;
    FlexGrid *FG() override { return m_fg; }
    TreeView *TreeView1() override { return m_tree; }
    Inet *Inet1() override { return m_inet; }
    Winsock *Winsock1() override { return m_winsock; }

    // ---- Set selection and exit ----
    void mnuSet_Click(int index);
    void LoadSets();
    void ExitProgram();

    // ---- Buttons ----
    void Picture1_Click(int index);
    void Panel1_Click(int index);
    void Panel1_DblClick(int index);

    // ---- Menus ----
    void mnuStart_Quit();
    void mnuUpdate_Click(int index);
    void mnuEmail_Click(int index);
    void mnuSetting_Click(int index);
    void mnuHelp_Click(int index);
    void mnuAbout_Click();
    void ShowRelax();
    QMenu *StartMenu() const { return m_mnuStarts; }
    QMenu *SetsMenu() const { return m_mnuSets; }
    QMenu *TickerMenu() const { return m_mnuTickers; }
    QMenu *TrayMenu() const { return m_mnuTrays; }
    QAction *SetAction(int index) const { return m_mnuSet[index]; }
    QAction *TickerAction(int index) const { return m_mnuTicker[index]; }

    // ---- Keys: the action of a key press (0 none, else the order of the shortcut) ----
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // ---- Splitter ----
    void Splitter_MouseDown(Qt::MouseButton button, double yTwips);
    void Splitter_MouseMove(double yTwips);
    void Splitter_MouseUp();
    // Draws the marker of every shown strip line up to lastLine from its stock's rating; a
    // stock without one loses its bar.
    void RedrawStripMarkers(int lastLine = StripLineCount - 1);
    void Splitter_DblClick();
    int SplitterTop() const;   // twips within PicCont
    void SetSplitterTop(int twips);
    int SplitterMaxTop() const { return m_splitterMaxTop; }
    // True while a double click has folded the strip away and the next one gives it back.
    bool StripFolded() const { return m_unfolded.has_value(); }

    // ---- Tray ----
    void Tray_DoubleClick();
    void Tray_Activate();
    void Tray_MenuRequest();
    TrayIcon *TrayIcon1() const { return m_tray; }
    StockMenu *StockContextMenu() const { return m_stockMenu; }

    // ---- Quit dimming ----
    void DimWindow();
    void ResetScreen();
    bool Dimmed() const;

    // ---- Stock strip and markers ----
    void LoadPrices();
    void ClearStrip();
    void ScrollStrip(bool up);
    void SelectStock(const QString &symbol);
    void SelectLine(int k);
    void ShowProperties();
    void ShowRec();
    const StripLines &Strip() const { return m_strip; }
    bool StripTimerActive() const { return m_tmrNav.isActive(); }
    void StartStripScroll(bool up);
    void StopStripScroll();
    QLabel *StripLabel(int k) const { return m_lblSbl[k]; }
    RatingPicture *StripPicture(int k) const { return m_img[k]; }
    QLabel *StripArrow(bool up) const { return up ? m_imgUp : m_imgDn; }

    // ---- Ticker feeds ----
    void mnuTicker_Click(int item);
    // Fills the ticker again from the current set and selection.
    void RefreshTicker();
    void Ticker_Sel_Headlines(int row);
    void Ticker_Sel_Prices(int row);
    void Ticker_All_Prices();
    void Ticker_Market_News() {}
    void NewsTicker_Click(int item);
    NewsTicker *NewsTicker1() const { return m_ticker; }
    void SetTickerText(const QString &text);
    QString TickerCaption() const;
    const QStringList &NewsLinks() const { return m_newsLinks; }

    // ---- Speech ----
    void Speak(int mode);

    // The auto-update minute timer (the settings window turns it on and off).
    void EnableAutoUpdate(bool enabled);

    // Ends the process (ExitProgram's last step); tests replace it.
    static std::function<void()> &EndProgram();

    QWidget *PicCont() const { return m_picCont; }
    QWidget *SplitterBar() const { return m_splitter; }
    QLabel *SideLabel(int i) const { return m_lblDesc[i]; }
    QLabel *SidePicture(int i) const { return m_picture1[i]; }
    StatusPanel *Panel(int i) const { return m_panel1[i]; }
    QWidget *ColumnDropMarker() const { return m_picSplit; }
    QFrame *HoverFrame() const { return m_rect; }
    QString SidePictureName(int i) const { return m_pictureName[i]; }
    QLabel *ScaleCaption(int i) const { return m_lblDsc[i]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void BuildControls();
    void BuildStatusBar();
    void BuildSideButtons();
    void BuildContainer();
    void BuildMenus();
    void BuildTickerMenu();
    void BuildTray();
    void Form_Resize();
    void ScaleControls();
    void PlaceScaleCaptions();
    void Form_Click();
    void ResetPanels();
    void ResetSideHover();
    bool SideButtonEvent(int index, QEvent *event);
    bool PanelEvent(int index, QEvent *event);
    bool StripEvent(QObject *watched, QEvent *event);
    bool SplitterEvent(QEvent *event);
    void EndSplitterDrag();
    // Shows the strip's lines named (a hidden one without its marker), its scale captions
    // and arrows while at least one line shows, and the markers of the lines shown.
    void ShowStripLines(const std::array<bool, StripLineCount> &shown);
    void UnfoldStrip();
    void ApplyStrip();
    void StripTick();
    void RebuildShownSheet();
    void SelectCurrentRow();
    void PlaceBelowTicker(QWidget *w, int offsetTwips);
    void PopupAt(QMenu *menu, const QPoint &clientPixels);
    QString TickerPageUrl() const;

    // Controls
    NewsTicker *m_ticker = nullptr;
    QFrame *m_frmButtom = nullptr;
    std::array<QLabel *, 7> m_picture1{};
    std::array<QLabel *, 7> m_lblDesc{};
    std::array<QString, 7> m_pictureName{};
    QWidget *m_statusBar = nullptr;
    std::array<StatusPanel *, 8> m_panel1{};
    QFrame *m_rect = nullptr;
    QWidget *m_picCont = nullptr;
    TreeView *m_tree = nullptr;
    std::shared_ptr<ImageList> m_treeImages;
    QLabel *m_imgUp = nullptr;
    QLabel *m_imgDn = nullptr;
    std::array<QLabel *, 7> m_lblSbl{};
    std::array<RatingPicture *, 7> m_img{};
    std::array<QLabel *, 5> m_lblDsc{};
    QWidget *m_shape1 = nullptr;
    QWidget *m_splitter = nullptr;
    FlexGrid *m_fg = nullptr;
    QWidget *m_picSplit = nullptr;
    Inet *m_inet = nullptr;
    Winsock *m_winsock = nullptr;
    TrayIcon *m_tray = nullptr;
    DimOverlay *m_dim = nullptr;
    clsFormResize *m_resize = nullptr;
    KeyPreview *m_keyPreview = nullptr;
    AutoUpdateTimer *m_autoUpdate = nullptr;
    StockMenu *m_stockMenu = nullptr; // the stock context menu, shared with the tree

    // Menus
    QMenu *m_mnuStarts = nullptr;
    QMenu *m_mnuSets = nullptr;
    QMenu *m_mnuTickers = nullptr;
    QMenu *m_mnuTrays = nullptr;
    std::array<QAction *, 21> m_mnuSet{};
    std::array<QAction *, 13> m_mnuTicker{};
    std::array<QAction *, 9> m_mnuTray{};

    // Form variables
    short m_currentNodeIndex = 1;
    int m_splitterDragY = 0x7FFFFFFF;
    int m_splitterPressTop = 0; // where the bar was when the drag began
    short m_splitterMaxTop = 3120;
    int m_splitterTop = 2880;
    short m_hoverFlag = 0;
    bool m_stripScrollUp = false;
    bool m_splitterMoved = false; // the splitter's release laid out tree, strip and grid anew
    // The layout a double click folded the strip from, given back exactly by the next one.
    struct StripPlaces
    {
        int splitterTop = 0;
        QRect splitter, grid, columnMarker, tree, lowerArrow;
        std::array<bool, StripLineCount> lines{};
        bool splitterMoved = false;
    };
    std::optional<StripPlaces> m_unfolded;
    QTimer m_tmrNav;
    StripLines m_strip;
    QStringList m_newsLinks;
    bool m_linksShown = false;   // the ticker shows the headline feed the links belong to
    QString m_linksSymbol;
    bool m_loaded = false;
    bool m_exiting = false;

    friend void QuitAsExit();
};

// The one main window, created on first use (its Load runs then); null after exit.
frmMain *MainWindow();
frmMain *MainWindowIfLoaded();

// The program's quit without the question (TERM, HUP): ExitProgram once the main window has
// loaded. Before that (start-up, first-run windows, a main window still loading) every wait
// and box ends, and main() ends the program when the start-up returns, through ExitProgram
// if the main window came meanwhile.
void QuitAsExit();
