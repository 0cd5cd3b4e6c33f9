// The main window driven offscreen: keys, buttons, the set menu, the splitter, the quit
// question and the exit routine.
#include "WaitFor.h"
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "mainwindow/DimScreen.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/Markers.h"
#include "core/mdlRegistry.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// Modifier presses are left out so that a key with modifiers, such as Alt+U, counts as one key.
bool IsModifierKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta;
}

// Counts the keys that reach a widget.
class KeyCounter : public QObject
{
public:
    int count = 0;
    // Returns false so that every key still reaches the widget after being counted.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && !IsModifierKey(static_cast<QKeyEvent *>(e)->key()))
            ++count;
        return false;
    }
};

// A pointer move over a widget, delivered as the window system would.
void MoveOver(QWidget *w, QPoint at = QPoint(2, 2))
{
    // Sends a buttonless move directly to the widget, delivered at once without going through the
    // event queue.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// A double click as the window system delivers it: a press and a release, then a press, the
// double click and a release.
void DoubleClickAsAUser(QWidget *w, QPoint at)
{
    const QPoint global = w->mapToGlobal(at);
    // Each event carries LeftButton as the button; the buttons held are LeftButton on presses and
    // the double click, and none on releases.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void CloseMenus()
{
    // Closes popups one at a time until none is active, so an open menu cannot catch input meant
    // for the next step or test.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class WindowTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        // Each hook only records its name in m_calls, so a test can check which actions ran and in
        // what order.
        MainHooks().initTree = [this] { m_calls << QStringLiteral("initTree"); };
        MainHooks().ShowGroups = [this] { m_calls << QStringLiteral("ShowGroups"); };
        MainHooks().Zoom_FG = [this] { m_calls << QStringLiteral("Zoom_FG"); };
        MainHooks().ShowNews = [this] { m_calls << QStringLiteral("ShowNews"); };
        MainHooks().ShowScreen = [this] { m_calls << QStringLiteral("ShowScreen"); };
        MainHooks().ShowOptions = [this] { m_calls << QStringLiteral("ShowOptions"); };
        MainHooks().ShowAdviser = [this] { m_calls << QStringLiteral("ShowAdviser"); };
        MainHooks().ShowSummaryOpt = [this] { m_calls << QStringLiteral("ShowSummaryOpt"); };
        MainHooks().PopupReports = [this](const QPoint &) { m_calls << QStringLiteral("PopupReports"); };
        // Records whether the window was dimmed when the layout was saved, which lets the quit
        // test check that saving happens under the dim.
        MainHooks().SaveLayOut = [this] {
            m_calls << (m_window && m_window->Dimmed() ? QStringLiteral("SaveLayOut(dimmed)") : QStringLiteral("SaveLayOut"));
        };
    }
    void TearDown() override
    {
        CloseMenus();
        MainTest::TearDown();
    }

    std::unique_ptr<frmMain> Open()
    {
        auto w = std::make_unique<frmMain>();
        // m_window is set before Form_Load so the SaveLayOut hook can query the window during
        // load.
        m_window = w.get();
        w->Form_Load();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // initTree calls made while loading are removed, so m_calls holds only what the test
        // itself triggers.
        m_calls.removeAll(QStringLiteral("initTree"));
        return w;
    }

    frmMain *m_window = nullptr;
};

TEST(Shortcuts, TableInOrderOfPrecedence)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        MainShortcut action;
    };
    const Qt::KeyboardModifiers alt = Qt::AltModifier, none = Qt::NoModifier;
    // Adding Ctrl to Alt+X still shuts down. Plain Esc and Ctrl+Esc stop the update, but Shift+Esc
    // opens the Start menu. A plain letter, Ctrl+S and F1 map to nothing.
    const Case cases[] = {
        {Qt::Key_X, alt, MainShortcut::ShutDown},
        {Qt::Key_X, alt | Qt::ControlModifier, MainShortcut::ShutDown},
        {Qt::Key_S, alt, MainShortcut::StartMenu},
        {Qt::Key_F3, none, MainShortcut::StartMenu},
        {Qt::Key_Escape, Qt::ShiftModifier, MainShortcut::StartMenu},
        {Qt::Key_G, alt, MainShortcut::SetMenu},
        {Qt::Key_F2, Qt::ControlModifier, MainShortcut::SetMenu},
        {Qt::Key_H, alt, MainShortcut::Chat},
        {Qt::Key_A, alt, MainShortcut::Adviser},
        {Qt::Key_M, alt, MainShortcut::Summary},
        {Qt::Key_R, alt, MainShortcut::Reports},
        {Qt::Key_U, alt, MainShortcut::UpdateOrStop},
        {Qt::Key_F4, none, MainShortcut::UpdateOrStop},
        {Qt::Key_F5, none, MainShortcut::FocusTree},
        {Qt::Key_F6, none, MainShortcut::FocusGrid},
        {Qt::Key_F9, none, MainShortcut::Relax},
        {Qt::Key_T, alt, MainShortcut::TickerMenu},
        {Qt::Key_O, alt, MainShortcut::Veduda},
        {Qt::Key_Z, alt, MainShortcut::Zoom},
        {Qt::Key_C, alt, MainShortcut::Screen},
        {Qt::Key_N, alt, MainShortcut::Setting},
        {Qt::Key_Escape, none, MainShortcut::StopUpdate},
        {Qt::Key_Escape, Qt::ControlModifier, MainShortcut::StopUpdate},
        {Qt::Key_U, none, MainShortcut::None},
        {Qt::Key_S, Qt::ControlModifier, MainShortcut::None},
        {Qt::Key_F1, none, MainShortcut::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortcutOf(c.key, c.mods), c.action) << "key " << c.key << " mods " << int(c.mods);
}

TEST_F(WindowTest, KeysActAndStillReachTheFocusedControl)
{
    auto w = Open();
    KeyCounter counter;
    w->FG()->installEventFilter(&counter);
    w->FG()->setFocus();
    WAIT_TRUE(w->FG()->hasFocus());

    // With button 0 showing "Update", Alt+U starts a run.
    QTest::keyClick(w->FG(), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("RunUpdate")});
    EXPECT_EQ(counter.count, 1) << "key preview passes the key on";

    // With button 0 showing "Stop", both F4 and Esc stop the run. The second Esc shows that Esc
    // stops even while the caption reads "Update".
    w->SetSideButtonCaption(0, QStringLiteral("Stop"));
    QTest::keyClick(w->FG(), Qt::Key_F4);
    QTest::keyClick(w->FG(), Qt::Key_Escape);
    w->SetSideButtonCaption(0, QStringLiteral("Update"));
    QTest::keyClick(w->FG(), Qt::Key_Escape);
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("RunUpdate"), QStringLiteral("StopUpdate"),
                                   QStringLiteral("StopUpdate"), QStringLiteral("StopUpdate")}));

    QTest::keyClick(w->FG(), Qt::Key_F5);
    EXPECT_TRUE(w->TreeView1()->hasFocus());
    // Five keys reached the grid: Alt+U, F4, two Esc presses and F5. F5 was counted there before
    // focus moved to the tree.
    EXPECT_EQ(counter.count, 5) << "F5 also reached the grid";
    QTest::keyClick(w->TreeView1(), Qt::Key_F6);
    EXPECT_TRUE(w->FG()->hasFocus());

    m_calls.clear();
    // Each Alt key calls its own hook once, in the order the keys were pressed.
    for (Qt::Key k : {Qt::Key_O, Qt::Key_Z, Qt::Key_C, Qt::Key_N, Qt::Key_A})
        QTest::keyClick(w->FG(), k, Qt::AltModifier);
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("ShowNews"), QStringLiteral("Zoom_FG"), QStringLiteral("ShowScreen"),
                                   QStringLiteral("ShowOptions"), QStringLiteral("ShowAdviser")}));
}

TEST_F(WindowTest, MenuKeysPopUpTheirMenusEvenWhileButtonsAreDisabled)
{
    auto w = Open();
    w->FG()->setFocus();
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QMenu *menu;
    };
    // Panel 1 is disabled, yet every menu key still opens its menu.
    w->SetPanelEnabled(1, false); // as during an update run
    const Case cases[] = {{Qt::Key_S, Qt::AltModifier, w->StartMenu()},
                          {Qt::Key_F3, Qt::NoModifier, w->StartMenu()},
                          {Qt::Key_Escape, Qt::ShiftModifier, w->StartMenu()},
                          {Qt::Key_G, Qt::AltModifier, w->SetsMenu()},
                          {Qt::Key_F2, Qt::NoModifier, w->SetsMenu()},
                          {Qt::Key_T, Qt::AltModifier, w->TickerMenu()}};
    for (const Case &c : cases) {
        QTest::keyClick(w->FG(), c.key, c.mods);
        // Each menu is closed and focus is given back to the grid so that the next key starts from
        // the same place.
        EXPECT_TRUE(c.menu->isVisible()) << c.menu->title().toStdString() << " key " << c.key;
        c.menu->close();
        CloseMenus();
        w->FG()->setFocus();
    }
    EXPECT_TRUE(m_calls.isEmpty()) << "Shift+Esc opens the Start menu and does not stop";
}

TEST_F(WindowTest, StatusButtonsAndMessages)
{
    auto w = Open();
    MsgBoxScript script;
    // Panel 2 shows only the "Coming Soon" box. Panel 4 with no current symbol asks the user to
    // choose a stock first.
    w->Panel1_Click(2);
    CurrentSymbol.clear();
    w->Panel1_Click(4);
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("This option will be available in the next coming version, stay tune!"));
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral(" Coming Soon.."));
    EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Unselected Stock"));
    EXPECT_EQ(script.Calls()[1].prompt, QStringLiteral("You have to select stock first.\r\n"
                                                       "(Select one of the symbols in the upper tree, under the first item.)"));
    CurrentSymbol = QStringLiteral("ACME");
    // With a symbol chosen, panel 4 shows the summary options, panel 5 pops up the reports, and a
    // double click on panel 1 shows the groups.
    w->Panel1_Click(4);
    w->Panel1_Click(5);
    w->Panel1_DblClick(1);
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("ShowSummaryOpt"), QStringLiteral("PopupReports"),
                                   QStringLiteral("ShowGroups")}));
    // After loading, panels 0 to 5 all show some text.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(w->Panel(i)->text().isEmpty());
    EXPECT_EQ(w->Panel(1)->text(), QStringLiteral("Group0"));
}

TEST_F(WindowTest, StatusPanelsShowTheStartOfALongText)
{
    MainHooks().SetName = [](int n) { return n == 2 ? QStringLiteral("Tech & Co Growth Portfolio") : QString(); };
    // The window opens at its minimum size, so the long set name cannot fit in panel 1.
    auto w = Open(); // at its design size, which is also its least
    ASSERT_EQ(w->size(), w->minimumSize());

    // A set name is the user's text: its "&" is no access key in the menu and shows as typed.
    w->SetAction(2)->trigger();
    // The menu doubles the "&" so it shows as typed. The panel keeps the raw text, shows a start
    // cut with an ellipsis, and puts the full text in its tooltip.
    EXPECT_EQ(w->SetAction(2)->text(), QStringLiteral("Tech && Co Growth Portfolio"));
    StatusPanel *groups = w->Panel(1);
    EXPECT_EQ(groups->text(), QStringLiteral("Tech & Co Growth Portfolio"));
    EXPECT_TRUE(groups->ShownText().startsWith(QStringLiteral("Tech & Co")));
    EXPECT_TRUE(groups->ShownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(groups->toolTip(), groups->text());

    struct Case { const char *text; const char *shownStart; bool cut; };
    // A long text is cut and its tooltip is the full text. A short one fits whole and its tooltip
    // stays "Status".
    const Case cases[] = {
        {"161 pages could not be fetched (see ErrorLog.txt)", "161 pages could not be fetched", true},
        {"Please Wait..", "Please Wait..", false},
    };
    StatusPanel *status = w->Panel(6);
    for (const Case &c : cases) {
        w->SetPanelText(6, QLatin1String(c.text));
        EXPECT_TRUE(status->ShownText().startsWith(QLatin1String(c.shownStart))) << c.text;
        EXPECT_EQ(status->IsCut(), c.cut) << c.text;
        EXPECT_EQ(status->toolTip(), c.cut ? QLatin1String(c.text) : QLatin1String("Status")) << c.text;
    }
}

// The panel keeps how each text fits; a new width or type must fit it again.
TEST_F(WindowTest, StatusPanelFitsATextAgainInANewWidthOrType)
{
    auto w = Open();
    StatusPanel *status = w->Panel(6);
    const QString text = QStringLiteral("161 pages could not be fetched (see ErrorLog.txt)");
    w->SetPanelText(6, text);
    ASSERT_TRUE(status->IsCut());
    const QSize design = status->size();

    // Widening the panel to the text's advance plus 40 pixels removes the cut, and setting the
    // same text again does not cut it back.
    status->resize(status->fontMetrics().horizontalAdvance(text) + 40, design.height());
    EXPECT_FALSE(status->IsCut());
    EXPECT_EQ(status->ShownText(), text);
    w->SetPanelText(6, text); // the same text again
    EXPECT_EQ(status->ShownText(), text);

    const QFont own = status->font();
    QFont large = own;
    // At 40 points the same text no longer fits, so the font change alone makes the panel fit the
    // text again and cut it.
    large.setPointSizeF(40);
    status->setFont(large);
    EXPECT_TRUE(status->IsCut());
    EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026)));

    status->setFont(own);
    // Going back to the own font and the design size cuts the text again, still showing its start.
    status->resize(design);
    EXPECT_TRUE(status->IsCut());
    EXPECT_TRUE(status->ShownText().startsWith(QStringLiteral("161 pages could not be fetched")));
}

// The panel lays its texts out once and draws them itself: pixel for pixel what a label
// beside it draws for the same text, type, frame and placing.
TEST_F(WindowTest, StatusPanelDrawsItsTextAsALabelDoes)
{
    auto w = Open();
    struct Case { int panel; const char *text; int width; bool cut; };
    // A width of 0 keeps the design width. The other widths force a cut; the two cases that fit
    // are drawn centred.
    const Case cases[] = {
        {6, "Connecting...", 0, false},
        {6, "Disconnected from the host.", 0, false},
        {6, "The request has completed and all data has been received.", 60, true},
        {1, "Tech & Co Growth Portfolio", 40, true},
        {1, "Wy", 0, false},
    };
    for (const Case &c : cases) {
        StatusPanel *panel = w->Panel(c.panel);
        const QSize design = panel->size();
        if (c.width)
            panel->resize(c.width, design.height());
        w->SetPanelText(c.panel, QLatin1String(c.text));
        ASSERT_EQ(panel->IsCut(), c.cut) << c.text;

        QLabel label(panel->parentWidget());
        // Plain text, so the "&" in the set name is drawn as typed.
        label.setTextFormat(Qt::PlainText);
        label.setStyleSheet(panel->styleSheet());
        label.setIndent(0); // a cut text starts at the frame
        label.setFrameStyle(panel->frameStyle());
        QFont type = panel->font();
        if (c.cut)
            type.setPointSizeF(type.pointSizeF() * 0.8);
        label.setFont(type);
        label.setAlignment(c.cut ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label.setText(panel->ShownText());
        label.resize(panel->size());
        // The two grabs must match pixel for pixel, and the panel then goes back to its design
        // size for the next case.
        EXPECT_EQ(panel->grab().toImage(), label.grab().toImage()) << c.text;
        panel->resize(design);
    }
}

TEST_F(WindowTest, ColumnDropMarkerIsAVisibleBar)
{
    auto w = Open();
    QWidget *marker = w->ColumnDropMarker();
    marker->show();
    const QImage bar = marker->grab().toImage();
    ASSERT_FALSE(bar.isNull());
    // The middle pixel of the shown marker must be black.
    EXPECT_EQ(bar.pixelColor(bar.width() / 2, bar.height() / 2), QColor(Qt::black));
}

TEST_F(WindowTest, UpdateMenuItemsSetTheSingleStockModeAndGoThroughTheButton)
{
    auto w = Open();
    // Update menu item 1 sets SelectedStockOnly to -1 and, with the caption "Update", starts a run
    // through button 0.
    w->mnuUpdate_Click(1);
    EXPECT_EQ(w->SelectedStockOnly, -1);
    w->SetSideButtonCaption(0, QStringLiteral("Stop"));
    // With the caption "Stop", item 0 sets the mode to 0 and stops the run; the tray double click
    // also stops it, since it also goes through the button.
    w->mnuUpdate_Click(0);
    EXPECT_EQ(w->SelectedStockOnly, 0);
    w->Tray_DoubleClick();
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("RunUpdate"), QStringLiteral("StopUpdate"),
                                   QStringLiteral("StopUpdate")}));
    // Setting item 2 is stored as "FrmNav" = "2" in the settings key.
    w->mnuSetting_Click(2);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("FrmNav")).ToText(),
              QStringLiteral("2"));
}

TEST_F(WindowTest, SideButtonHoverKeepsTheBusyPicture)
{
    auto w = Open();
    w->SetSideButtonCaption(0, QStringLiteral("Stop"));
    w->SetSideButtonPicture(0, QStringLiteral("B4"));
    // Starting over the frame means the first move is an entry onto button 0, which keeps its busy
    // picture B4.
    MoveOver(w->SidePicture(0)->parentWidget()); // start from the frame between buttons
    MoveOver(w->SidePicture(0));
    EXPECT_EQ(w->SidePictureName(0), QStringLiteral("B4"));
    MoveOver(w->SidePicture(3));
    // Moving from picture 3 straight onto picture 4 leaves 4 at B1. Only a move over the frame
    // resets 3 to B1, and B4 on button 0 stays throughout.
    EXPECT_EQ(w->SidePictureName(3), QStringLiteral("B3"));
    MoveOver(w->SidePicture(4));
    EXPECT_EQ(w->SidePictureName(4), QStringLiteral("B1")) << "lights up only after leaving the last one";
    MoveOver(w->SidePicture(3)->parentWidget());
    EXPECT_EQ(w->SidePictureName(3), QStringLiteral("B1"));
    EXPECT_EQ(w->SidePictureName(0), QStringLiteral("B4"));
}

TEST_F(WindowTest, SetSelectionLoadsTheSetAndRemembersIt)
{
    // The number after the colon is the stock's rating; XX has 2, and the strip marker's left edge
    // is taken from it.
    FillSet({"XX:2", "YY:4.5"});
    CurrentSet = 3;
    // The set is saved as set 3 and the tables are cleared, so Open must load it again from the
    // file named by LastGroup.
    SaveStocks();
    ResetStockTables();
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("LastGroup"), Variant("3"));
    MainHooks().SetName = [](int n) { return n == 3 ? QStringLiteral("Tech Watch") : QString(); };

    auto w = Open();
    EXPECT_EQ(CurrentSet, 3);
    EXPECT_EQ(w->Panel(1)->text(), QStringLiteral("Tech Watch"));
    // Of the 21 set actions, only set 3's is checked.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(w->SetAction(i)->isChecked(), i == 3) << i;
    EXPECT_EQ(w->Strip()[0].Caption, QStringLiteral("XX"));
    EXPECT_EQ(w->Strip()[1].Caption, QStringLiteral("YY"));
    EXPECT_TRUE(w->StripPicture(0)->isVisible());
    EXPECT_EQ(w->StripPicture(0)->MarkerLeft(), MarkerX(w->StripPictureWidth(), 2));

    m_calls.clear();
    CurrentView = QStringLiteral("Current");
    MainHooks().FG_Current = [this] { m_calls << QStringLiteral("FG_Current"); };
    // Choosing set 5 stores "5" as LastGroup and shows its default name. The strip is empty
    // because set 5 has no stocks, and the tree and grid are rebuilt because CurrentView is
    // "Current".
    w->SetsMenu()->actions()[5]->trigger();
    EXPECT_EQ(CurrentSet, 5);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("LastGroup")).ToText(),
              QStringLiteral("5"));
    EXPECT_EQ(w->Panel(1)->text(), QStringLiteral("Group5"));
    EXPECT_EQ(w->Strip()[0].Caption, QString());
    EXPECT_FALSE(w->StripPicture(0)->isVisible());
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("initTree"), QStringLiteral("FG_Current")}));

    // Set 25 does not exist, so the current set stays 5.
    w->mnuSet_Click(25); // no such set
    EXPECT_EQ(CurrentSet, 5);
}

TEST_F(WindowTest, LoadCreatesTheCacheTreeAndDefaultsMissingSettings)
{
    auto w = Open();
    for (const char *folder : {"Cache", "Cache/Chart", "Cache/News", "Cache/DataSheet", "Cache/Reports",
                               "Cache/Reports/Annual Balance Sheet", "Cache/Reports/Summary"})
        EXPECT_TRUE(QFileInfo(HomeFile(QString::fromLatin1(folder))).isDir()) << folder;
    // With no settings stored, the current set and update interval default to 0, and LastGroup is
    // written as "0".
    EXPECT_EQ(CurrentSet, 0);
    EXPECT_EQ(UpdateInterval, 0);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("LastGroup")).ToText(),
              QStringLiteral("0"));
    EXPECT_EQ(w->Caption(), QStringLiteral("Brixantello 5.1"));
    EXPECT_EQ(w->BaseCaption, QStringLiteral("Brixantello 5.1"));
}

TEST_F(WindowTest, SplitterClampsAndLaysOutTheStripAndGrid)
{
    auto w = Open();
    FillSet({"AA:1", "BB:0", "CC:2", "DD:3", "EE:4", "FF:5", "GG:1"});
    w->LoadPrices();
    w->ShowRec();
    const int inner = TwipsHeight(w->PicCont());

    // Values are in twips. A top of 100 is raised to 400 on release, and the grid then starts 250
    // below it, at 650. The tree's height is the top minus 380: 400 gives 20, and 1500 later gives
    // 1120.
    w->SetSplitterTop(100);
    w->Splitter_MouseUp();
    EXPECT_EQ(w->SplitterTop(), 400);
    EXPECT_NEAR(TwipsTop(w->FG()), 650, 15);
    EXPECT_NEAR(TwipsHeight(w->TreeView1()), 20, 15);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(w->StripLabel(i)->isVisible()) << i;
    // The grid's bottom ends 250 twips above the container's inner height.
    EXPECT_NEAR(TwipsTop(w->FG()) + TwipsHeight(w->FG()), inner - 250, 30);

    // A top of 5000 is brought down to SplitterMaxTop.
    w->SetSplitterTop(5000);
    w->Splitter_MouseUp();
    EXPECT_EQ(w->SplitterTop(), w->SplitterMaxTop());

    w->SetSplitterTop(1500);
    w->Splitter_MouseUp();
    EXPECT_NEAR(TwipsTop(w->FG()), 1750, 15);
    EXPECT_NEAR(TwipsHeight(w->TreeView1()), 1120, 15);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->StripLabel(i)->isVisible(), i < 3) << i;
    EXPECT_TRUE(w->StripPicture(0)->isVisible());
    EXPECT_FALSE(w->StripPicture(1)->isVisible()) << "no recommendation, no bar";

    // Dragged closed, a double click opens the strip to the grid's first place.
    w->SetSplitterTop(100);
    w->Splitter_MouseUp();
    ASSERT_EQ(w->SplitterTop(), 400);
    // From the closed position, a double click opens the strip to 3120 twips, or to the maximum if
    // that is lower.
    w->Splitter_DblClick();
    EXPECT_EQ(w->SplitterTop(), std::min(3120, int(w->SplitterMaxTop())));
}

// Where everything of the upper panel and the grid stands, and what of the strip shows.
struct PanelLayout
{
    int splitterTop;
    QList<QRect> places;
    QList<bool> shown;
    // The defaulted comparison checks the top, every rect and every visibility flag, in order.
    bool operator==(const PanelLayout &) const = default;
};

PanelLayout LayoutOf(frmMain *w)
{
    // Holds 25 widgets: the bar, grid, tree, marker and two arrows, then the 5 scale captions,
    // then 7 label and picture pairs. Index 1 is the grid.
    PanelLayout layout{w->SplitterTop(), {}, {}};
    QList<QWidget *> parts = {w->SplitterBar(), w->FG(), w->TreeView1(), w->ColumnDropMarker(),
                              w->StripArrow(true), w->StripArrow(false)};
    for (int i = 0; i < 5; ++i)
        parts << w->ScaleCaption(i);
    for (int k = 0; k < 7; ++k)
        parts << w->StripLabel(k) << w->StripPicture(k);
    for (QWidget *part : parts) {
        layout.places << part->geometry();
        layout.shown << part->isVisible();
    }
    return layout;
}

// A double click on the bar folds the strip away, its scale captions and arrows with it, and
// the next one gives back exactly the layout there was: at the design's places and where a
// drag had left the bar, called directly and clicked as a user does.
TEST_F(WindowTest, FoldingTheStripTakesItsHeadAlongAndUnfoldingGivesTheLayoutBack)
{
    auto w = Open();
    FillSet({"AA:1", "BB:0", "CC:2", "DD:3", "EE:4", "FF:5", "GG:1"});
    w->LoadPrices();
    w->ShowRec();
    QWidget *bar = w->SplitterBar();
    const std::function<void()> directly = [&] { w->Splitter_DblClick(); };
    // The bar is clicked in its horizontal middle, two pixels down, with the full
    // press-release-press-double-click-release sequence.
    const std::function<void()> byMouse = [&] { DoubleClickAsAUser(bar, QPoint(bar->width() / 2, 2)); };
    struct Case
    {
        const char *what;
        int draggedTo; // 0: the design's place
        // A reference to one of the two locals above, which outlive the loop.
        const std::function<void()> &doubleClick;
    };
    const Case cases[] = {
        {"design place, called", 0, directly},
        {"design place, clicked", 0, byMouse},
        {"dragged place, called", 1500, directly},
        {"dragged place, clicked", 2200, byMouse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drag cases move the bar and release it before the layout is recorded, so unfolding must
        // return to the dragged place.
        if (c.draggedTo) {
            w->SetSplitterTop(c.draggedTo);
            w->Splitter_MouseUp();
        }
        const PanelLayout before = LayoutOf(w.get());
        ASSERT_TRUE(w->ScaleCaption(0)->isVisible());

        c.doubleClick();
        EXPECT_TRUE(w->StripFolded());
        // Folding moves the bar to 400, lifts the grid, and hides the scale captions and both
        // arrows.
        EXPECT_EQ(w->SplitterTop(), 400);
        EXPECT_LT(w->FG()->y(), before.places[1].y());
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(w->ScaleCaption(i)->isVisible()) << i;
        EXPECT_FALSE(w->StripArrow(true)->isVisible());
        EXPECT_FALSE(w->StripArrow(false)->isVisible());

        c.doubleClick();
        EXPECT_FALSE(w->StripFolded());
        // A second double click restores every place and visibility recorded before folding.
        EXPECT_EQ(LayoutOf(w.get()), before);
    }
}

// A fold is given up once the bar is dragged elsewhere or the window lays itself out again:
// the strip's head shows whenever a line of it does.
TEST_F(WindowTest, AFoldedStripGivesUpItsFoldWhenTheBarMovesOrTheWindowResizes)
{
    auto w = Open();
    w->Splitter_DblClick();
    ASSERT_TRUE(w->StripFolded());
    QTest::mouseClick(w->SplitterBar(), Qt::LeftButton, {}, QPoint(w->SplitterBar()->width() / 2, 2));
    // A click that does not move the bar keeps the fold. A drag to 1500 ends it and shows the
    // strip's head again.
    EXPECT_TRUE(w->StripFolded()) << "a click on the folded bar that does not move it keeps the fold";
    w->SetSplitterTop(1500);
    w->Splitter_MouseUp();
    EXPECT_FALSE(w->StripFolded());
    EXPECT_TRUE(w->ScaleCaption(2)->isVisible());
    EXPECT_TRUE(w->StripArrow(false)->isVisible());

    w->Splitter_DblClick();
    ASSERT_TRUE(w->StripFolded());
    // The resize is handled later, so QTRY_VERIFY polls until the fold is given up; the bar then
    // sits below 400.
    w->resize(w->width() + 40, w->height() + 40);
    QTRY_VERIFY(!w->StripFolded());
    EXPECT_TRUE(w->ScaleCaption(2)->isVisible());
    EXPECT_TRUE(w->StripArrow(true)->isVisible());
    EXPECT_GT(w->SplitterTop(), 400);
}

TEST_F(WindowTest, SplitterDragFollowsThePointerUntilRelease)
{
    auto w = Open();
    const int start = w->SplitterTop();
    // A move with no left press does nothing.
    w->Splitter_MouseMove(300); // no drag yet
    EXPECT_EQ(w->SplitterTop(), start);
    w->Splitter_MouseDown(Qt::LeftButton, 10);
    w->Splitter_MouseMove(-600);
    // After a left press, a move of -600 puts the top at start - 600.
    EXPECT_EQ(w->SplitterTop(), start - 600);
    // A right-button press ends the drag without moving the bar, so the later move is ignored.
    w->Splitter_MouseDown(Qt::RightButton, 0); // another button ends the drag
    EXPECT_EQ(w->SplitterTop(), start - 600);
    w->Splitter_MouseMove(-300);
    EXPECT_EQ(w->SplitterTop(), start - 600);
}

TEST_F(WindowTest, QuitAsksUnderADimmedWindowOnlyWhenConfirmationIsOn)
{
    auto w = Open();
    {
        MsgBoxScript script;
        // With confirmation off, quitting saves the layout and ends without asking.
        w->mnuStart_Quit();
        EXPECT_TRUE(script.Calls().isEmpty());
        EXPECT_EQ(m_calls, (QStringList{QStringLiteral("SaveLayOut"), QStringLiteral("EndProgram")}));
    }
    auto w2 = Open();
    // With "ShutDown" at "1", each quit asks. Two "No" answers save nothing, end nothing and leave
    // the window undimmed.
    SetSetting(QStringLiteral("ShutDown"), QStringLiteral("1"));
    m_calls.clear();
    MsgBoxScript script;
    script.QueueAnswer(vbNo);
    script.QueueAnswer(vbNo);
    w2->mnuStart_Quit();
    w2->mnuStart_Quit();
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Do you realy want to quit Brixantello?"));
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Shut Down Brixantello"));
    EXPECT_EQ(script.Calls()[0].buttons, vbQuestion | vbYesNo);
    EXPECT_FALSE(w2->Dimmed());
    EXPECT_TRUE(m_calls.isEmpty());
    script.QueueAnswer(vbYes);
    w2->activateWindow();
    w2->FG()->setFocus();
    WAIT_TRUE(w2->FG()->hasFocus());
    // Ctrl+Alt+X quits after a "Yes". The layout is saved while the window is still dimmed, then
    // the program ends and the dim is removed.
    QTest::keyClick(w2->FG(), Qt::Key_X, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("SaveLayOut(dimmed)"), QStringLiteral("EndProgram")}));
    EXPECT_FALSE(w2->Dimmed());
}

TEST_F(WindowTest, DimmedPictureIsACheckerboardOfTheWindow)
{
    QImage source(4, 3, QImage::Format_RGB32);
    source.fill(qRgb(200, 100, 50));
    // A pixel where x+y is odd turns black, and the others keep the source colour: (0,0) keeps the
    // colour, while (1,0) and (0,1) are black.
    const QImage dim = DimOverlay::Checkerboard(source);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dim.pixel(x, y), (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(200, 100, 50)) << x << "," << y;
}

TEST_F(WindowTest, ClosingFromTheTitleBarSavesAndEndsWithoutAsking)
{
    SetSetting(QStringLiteral("ShutDown"), QStringLiteral("1"));
    auto w = Open();
    MsgBoxScript script;
    // Closing from the title bar never asks, even with "ShutDown" at "1".
    w->close();
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("SaveLayOut"), QStringLiteral("EndProgram")}));
}

TEST_F(WindowTest, OnlyOneInstanceHoldsTheProgramFolder)
{
    // Only one holder of the same folder is first at a time; once the first is destroyed, a new
    // one becomes first again.
    auto first = std::make_unique<SingleInstance>(m_home.path());
    EXPECT_TRUE(first->IsFirst());
    SingleInstance second(m_home.path());
    EXPECT_FALSE(second.IsFirst());
    first.reset();
    SingleInstance third(m_home.path());
    EXPECT_TRUE(third.IsFirst());
}

TEST_F(WindowTest, StripScrollsWhileThePointerRestsOnAnArrow)
{
    auto w = Open();
    FillSet({"AA:1", "BB:2", "CC:3"});
    w->LoadPrices();
    QLabel *down = w->PicCont()->findChild<QLabel *>(QStringLiteral("ImgDn"));
    ASSERT_NE(down, nullptr);
    // Resting on the down arrow starts the strip timer. Three steps move all three stocks off the
    // top line.
    MoveOver(down);
    EXPECT_TRUE(w->StripTimerActive());
    WAIT_EQ(w->Strip()[0].Caption, QString()); // three steps move every stock off the top
    MoveOver(w->StripLabel(3));
    // Moving onto a strip label stops the timer.
    EXPECT_FALSE(w->StripTimerActive());
    MoveOver(w->PicCont()->findChild<QLabel *>(QStringLiteral("ImgUp")));
    WAIT_EQ(w->Strip()[0].Caption, QStringLiteral("AA"));
    // A press on the up arrow stops the timer, just as leaving the arrow does.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->PicCont()->findChild<QLabel *>(QStringLiteral("ImgUp")), &press);
    EXPECT_FALSE(w->StripTimerActive());
}
