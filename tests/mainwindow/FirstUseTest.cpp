// What a new user meets first, through the real main window: keys that open boxes, settings
// files edited by hand, clicks while a sheet is being built, the relax picture.
#include "WaitFor.h"
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "mainwindow/GRP.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "sheets/stock/SheetFrame.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "stocks/ui/Properties.h"
#include "tree/TreeBuild.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Answers every real message box that comes up (No where offered, else OK) and notes titles.
class BoxAnswerer
{
public:
    // A 5 ms timer polls for the active modal box. It also fires inside the box's own event loop,
    // so the call that raised the box returns already answered. The optional callback runs after
    // the title is noted and before the button is clicked.
    explicit BoxAnswerer(std::function<void()> afterAnswer = {}) : m_after(std::move(afterAnswer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Each box is handled once; m_last keeps a box that is still closing from being noted
            // twice, and it turns null once that box is deleted.
            if (!box || box == m_last)
                return;
            m_last = box;
            titles << box->windowTitle();
            // No is preferred, then OK.
            QAbstractButton *answer = box->button(QMessageBox::No);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            if (m_after)
                m_after();
            answer->click();
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
    std::function<void()> m_after;
};

// Titles of the visible top-level windows whose class inherits the given meta-object class name.
QStringList Windows(const char *className)
{
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            names << w->windowTitle();
    return names;
}

} // namespace

class FirstUseTest : public MainTest
{
protected:
    void TearDown() override
    {
        CloseMainAndOthers();
        MainTest::TearDown();
    }
};

TEST_F(FirstUseTest, AShortcutThatOpensAModalBoxActsOnce)
{
    // The last check requires that EndProgram was never called, even with this setting stored.
    SetSetting(QStringLiteral("ShutDown"), QStringLiteral("1"));
    int updates = 0;
    // Replaces the update run with a single box titled "Update", so each Alt+U gives one box and
    // one count.
    MainHooks().RunUpdate = [&updates] {
        ++updates;
        MsgBox(QStringLiteral("Connecting"), vbOKOnly, QStringLiteral("Update"));
    };
    frmMain *w = OpenMain();
    // The box takes the focus; nothing gives it back to the tree when the box closes.
    BoxAnswerer answerer;
    struct Case
    {
        Qt::Key key;
        QString title;
    };
    // Alt+X must raise one box, but its title is not checked, since the case's title is empty.
    const Case cases[] = {{Qt::Key_H, QStringLiteral(" Coming Soon..")},
                          {Qt::Key_X, QString()},
                          {Qt::Key_U, QStringLiteral("Update")}};
    // Each key is tried with the grid focused, with the tree focused, and with no focus: 3 times 3
    // presses, and one Alt+U per focus, so updates ends at 3.
    QWidget *const focused[] = {w->FG(), w->TreeView1(), nullptr};
    for (QWidget *focus : focused)
        for (const Case &c : cases) {
            answerer.titles.clear();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            if (focus)
                focus->setFocus();
            else if (QApplication::focusWidget())
                QApplication::focusWidget()->clearFocus();
            QTest::keyClick(w->windowHandle(), c.key, Qt::AltModifier); // boxes answered inside
            // Exactly one box per key shows that the shortcut acted once.
            EXPECT_EQ(answerer.titles.size(), 1) << "Alt+" << char(c.key) << " focus "
                                                 << (focus ? focus->metaObject()->className() : "none") << ": "
                                                 << answerer.titles.join('|').toStdString();
            if (!c.title.isEmpty() && !answerer.titles.isEmpty()) {
                EXPECT_EQ(answerer.titles[0], c.title);
            }
        }
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(m_calls.contains(QStringLiteral("EndProgram")));
}

TEST_F(FirstUseTest, AStoredSplashDelayThatIsNotANumberIsLoggedAndTheDefaultUsed)
{
    const struct
    {
        const char *stored;
        int ms;
        bool logged;
    } cases[] = {{"abc", 5000, true}, {"", 5000, false}, {"2.5", 2500, false}, {"1e9", 20000, false}, {"-3", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The log is removed before each case, so its presence reflects that case alone.
        QFile::remove(HomeFile(QStringLiteral("ErrorLog.txt")));
        SetSetting(QStringLiteral("SplashDelay"), QString::fromLatin1(c.stored));
        MsgBoxScript script;
        EXPECT_EQ(SplashDelayMs(), c.ms);
        EXPECT_EQ(QFile::exists(HomeFile(QStringLiteral("ErrorLog.txt"))), c.logged);
        EXPECT_TRUE(script.Calls().isEmpty());
    }
}

TEST_F(FirstUseTest, HandEditedSettingsNeverStopTheProgram)
{
    SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("0"));
    // Values that are not numbers, stored where numbers are read.
    SetSetting(QStringLiteral("Fractions"), QStringLiteral("abc"));
    SetSetting(QStringLiteral("Volume"), QStringLiteral("x"));
    FillSet({"ACME:2", "BOLT:4"});
    Stocks[0].LastSale = QStringLiteral("12 1/2");
    Stocks[0].Volume = QStringLiteral("1234567");
    SaveStocks();
    ResetStockTables();
    MsgBoxScript script;
    // Runs the whole start; it must reach a visible main window without raising any box.
    ASSERT_TRUE(Main());
    frmMain *main = MainWindowIfLoaded();
    ASSERT_NE(main, nullptr) << "the start reaches the main window";
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(script.Calls().isEmpty());

    // The properties window reads a non-number as "off" and shows the stored texts.
    MainHooks().ShowProperties = [](int row) { ShowProperties(row); };
    CurrentSymbol = QStringLiteral("ACME");
    main->ShowProperties();
    Properties *props = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<Properties *>(w); p && p->isVisible())
            props = p;
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->lblData[0]->text(), QStringLiteral("12 1/2"));
    EXPECT_EQ(props->lblData[3]->text(), QStringLiteral("1234567"));
}

TEST_F(FirstUseTest, TheSettingsWindowIsOwnedByTheMainWindow)
{
    WireMainWindow();
    frmMain *w = OpenMain();
    QWidget *owner = nullptr;
    bool ownedWindow = false;
    QTimer poll;
    poll.setInterval(5);
    // Waits for Options to become the active modal window, records its parent and whether it is a
    // window, then cancels it so Picture1_Click returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *options = qobject_cast<Options *>(QApplication::activeModalWidget());
        if (!options)
            return;
        poll.stop();
        owner = options->parentWidget();
        ownedWindow = options->isWindow();
        options->cmd_cancel->click();
    });
    poll.start();
    w->Picture1_Click(6);
    EXPECT_EQ(owner, w);
    EXPECT_TRUE(ownedWindow);
    // Flushes deferred deletes and unloads the options state, so neither carries into the next
    // test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OptionsState::Instance().Unload();
}

TEST_F(FirstUseTest, RelaxInstallsAndShowsItsPicture)
{
    frmMain *w = OpenMain();
    // The picture file must be absent at first, so its presence later shows that F9 installed it.
    ASSERT_FALSE(QFile::exists(HomeFile(QStringLiteral("dollar.gif"))));
    QTest::keyClick(w->windowHandle(), Qt::Key_F9);
    GRP *relax = nullptr;
    // Waits until a relax window is active or visibly shown, then scans every top-level window and
    // keeps the last GRP found.
    WAIT_TRUE((relax = qobject_cast<GRP *>(QApplication::activeWindow())) != nullptr
              || !Windows("GRP").isEmpty());
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<GRP *>(top))
            relax = g;
    ASSERT_NE(relax, nullptr);
    EXPECT_TRUE(QFile::exists(HomeFile(QStringLiteral("dollar.gif"))));
    EXPECT_EQ(QImage(HomeFile(QStringLiteral("dollar.gif"))).format(), QImage::Format_Indexed8);
    EXPECT_FALSE(relax->Manip()->Visible().isNull());
    relax->close();
}

TEST_F(FirstUseTest, AClickDuringABuildWaitsForItAndGetsItsOwnSheet)
{
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    // Cache sheets for both stocks, so each Profile build has text to show.
    WriteHome(QStringLiteral("Cache/DataSheet/ACME_P.Sh"), "<html><hr>Acme makes anvils. More<hr></html>");
    WriteHome(QStringLiteral("Cache/DataSheet/BOLT_P.Sh"), "<html><hr>Bolt makes bolts. More<hr></html>");
    MainHooks().initTree = [] { initTree(); };
    frmMain *w = OpenMain();
    initTree();
    TreeView *tree = w->TreeView1();
    // Both stocks are expanded so that their Profile children can be found and clicked.
    for (const char *stock : {"ACME", "BOLT"})
        for (int i = 1; i <= tree->Nodes().Count(); ++i)
            if (Node *n = tree->Nodes().Find(i); n && n->Text() == QLatin1String(stock))
                n->setExpanded(true);
    Node *acme = ChildOf(tree, QStringLiteral("ACME"), QStringLiteral("Profile"));
    Node *bolt = ChildOf(tree, QStringLiteral("BOLT"), QStringLiteral("Profile"));
    ASSERT_TRUE(acme && bolt);

    // The second click lands while the first build yields.
    bool clickedDuringBuild = false;
    QTimer poll;
    // With interval 0 the timer fires on each pass of the event loop, so it catches the first
    // build's yield; the flag limits it to one click on BOLT.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Sheet::Building() || clickedDuringBuild)
            return;
        clickedDuringBuild = true;
        ClickNode(tree, bolt);
    });
    poll.start();
    ClickNode(tree, acme);
    EXPECT_TRUE(clickedDuringBuild);
    FlexGrid *fg = w->FG();
    // The sheet that stays is BOLT's, so the later click gets its own sheet after the first build
    // finishes.
    WAIT_TRUE(fg->TextMatrix(0, 1) == QStringLiteral("BOLT CORP (BOLT) Profile"));
    WAIT_TRUE(fg->TextMatrix(1, 1).contains(QStringLiteral("Bolt makes bolts")));
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
}
