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
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Answers every real message box that comes up (No where offered, else OK) and notes titles.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(std::function<void()> afterAnswer = {}) : m_after(std::move(afterAnswer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            m_last = box;
            titles << box->windowTitle();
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
    SetSetting(QStringLiteral("ShutDown"), QStringLiteral("1"));
    int updates = 0;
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
    const Case cases[] = {{Qt::Key_H, QStringLiteral(" Coming Soon..")},
                          {Qt::Key_X, QString()},
                          {Qt::Key_U, QStringLiteral("Update")}};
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
    SetSetting(QStringLiteral("Fractions"), QStringLiteral("abc"));
    SetSetting(QStringLiteral("Volume"), QStringLiteral("x"));
    FillSet({"ACME:2", "BOLT:4"});
    Stocks[0].LastSale = QStringLiteral("12 1/2");
    Stocks[0].Volume = QStringLiteral("1234567");
    SaveStocks();
    ResetStockTables();
    MsgBoxScript script;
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
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OptionsState::Instance().Unload();
}

TEST_F(FirstUseTest, RelaxInstallsAndShowsItsPicture)
{
    frmMain *w = OpenMain();
    ASSERT_FALSE(QFile::exists(HomeFile(QStringLiteral("dollar.gif"))));
    QTest::keyClick(w->windowHandle(), Qt::Key_F9);
    GRP *relax = nullptr;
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

namespace {

Node *ChildOf(TreeView *tree, const QString &stock, const QString &caption)
{
    TreeNodes &nodes = tree->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        Node *n = nodes.Find(i);
        if (n && n->Text() == caption && n->Parent() && n->Parent()->Text() == stock)
            return n;
    }
    return nullptr;
}

void ClickNode(TreeView *tree, Node *node)
{
    tree->scrollToItem(node->Item());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node->Item()).center());
}

} // namespace

TEST_F(FirstUseTest, AClickDuringABuildWaitsForItAndGetsItsOwnSheet)
{
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    WriteHome(QStringLiteral("Cache/DataSheet/ACME_P.Sh"), "<html><hr>Acme makes anvils. More<hr></html>");
    WriteHome(QStringLiteral("Cache/DataSheet/BOLT_P.Sh"), "<html><hr>Bolt makes bolts. More<hr></html>");
    MainHooks().initTree = [] { initTree(); };
    frmMain *w = OpenMain();
    initTree();
    TreeView *tree = w->TreeView1();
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
    WAIT_TRUE(fg->TextMatrix(0, 1) == QStringLiteral("BOLT CORP (BOLT) Profile"));
    WAIT_TRUE(fg->TextMatrix(1, 1).contains(QStringLiteral("Bolt makes bolts")));
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
}

// Pictures of the main window for a person to look at: written only when BRIX_SHOT_DIR names a
// folder (run under Xvfb), skipped otherwise.
TEST_F(FirstUseTest, ShotsOfTheTreeAndSheetsAtTheDesignSize)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOT_DIR not set";
    FillSet({"ACME:2", "BOLT:4", "CROWN:3"});
    SaveStocks();
    for (const auto &[fixture, suffix] : {std::pair{"abs.html", "_ABS.Sh"}, std::pair{"profile.html", "_P.Sh"}}) {
        QFile in(QStringLiteral(BRIX_FIXTURES "/sheets/") + QLatin1String(fixture));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        WriteHome(QStringLiteral("Cache/DataSheet/ACME") + QLatin1String(suffix), in.readAll());
    }
    MainHooks().initTree = [] { initTree(); };
    frmMain *w = OpenMain();
    initTree();
    TreeView *tree = w->TreeView1();
    Node *acme = nullptr;
    for (int i = 1; i <= tree->Nodes().Count() && !acme; ++i)
        if (Node *n = tree->Nodes().Find(i); n && n->Text() == QLatin1String("ACME"))
            acme = n;
    ASSERT_NE(acme, nullptr);
    acme->setExpanded(true);
    tree->scrollToItem(acme->Item(), QAbstractItemView::PositionAtTop);
    QTest::qWait(100);
    ASSERT_TRUE(w->grab().save(folder + QStringLiteral("/main_tree_branch.png")));
    tree->scrollToItem(ChildOf(tree, QStringLiteral("ACME"), QStringLiteral("Annual Balance Sheet"))->Item());
    tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
    QTest::qWait(50);
    ASSERT_TRUE(tree->grab().save(folder + QStringLiteral("/main_tree_scrolled.png")));
    tree->horizontalScrollBar()->setValue(0);
    for (const auto &[caption, file] : {std::pair{"Annual Balance Sheet", "main_balance_sheet.png"},
                                        std::pair{"Profile", "main_profile.png"}}) {
        Node *node = ChildOf(tree, QStringLiteral("ACME"), QString::fromLatin1(caption));
        ASSERT_NE(node, nullptr);
        ClickNode(tree, node);
        WAIT_TRUE(!Sheet::Building());
        QTest::qWait(100);
        ASSERT_TRUE(w->grab().save(folder + QLatin1Char('/') + QLatin1String(file)));
    }
}
