// The main window: in daily use at its design, smallest and maximised sizes, with the
// portfolio, after a failed update run and with the splitter collapsed; and as a new user
// first opens a stock's branch and its sheets.
#include "LoopbackHttpServer.h"
#include "MainTestSupport.h"
#include "Shots.h"
#include "WaitFor.h"

#include "mainwindow/frmMain.h"
#include "platform/Hosts.h"
#include "platform/controls/TreeView.h"
#include "sheets/stock/SheetFrame.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "update/UpdateRun.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

// Adds nothing to WiredMainTest; it only gives the daily-use shots their own test name.
class DailyUseShots : public WiredMainTest
{
};

class FirstUseShots : public MainTest
{
protected:
    // The main window and the windows it opened are closed first, before the base fixture's own
    // teardown runs.
    void TearDown() override
    {
        CloseMainAndOthers();
        MainTest::TearDown();
    }
};

} // namespace

TEST_F(DailyUseShots, TheWindowInDailyUse)
{
    SetSetting(QStringLiteral("PicBar"), QStringLiteral("1"));
    // Only boxes 0 and 1 are ticked: Update0 and Update1 get "1", Update2 to Update87 get "0".
    for (int box = 0; box < 88; ++box)
        SetSetting(QStringLiteral("Update%1").arg(box), box <= 1 ? QStringLiteral("1") : QStringLiteral("0"));
    FillSet({"ACME:2", "BOLT:4", "CROWN:3.2", "DELTA:1.5", "EAGLE:2.6"});
    SaveStocks();
    Portfolio[1] = {QStringLiteral("ACME"), QStringLiteral("2/14/2026"), 12.5f, 1500, 1234.56f,
                    QStringLiteral("13.25"), QStringLiteral("Buy"), 0, 1};
    Portfolio[2] = {QStringLiteral("BOLT"), QStringLiteral("11/30/2025"), 48.75f, 200, 9.99f,
                    QStringLiteral("51.10"), QStringLiteral("Buy"), 0, 2};
    SavePortfolio();
    frmMain *w = OpenMain();
    // The 80 ms wait lets the layout and repaint after each resize or action settle before the
    // window is grabbed.
    auto shot = [&](const char *name) {
        QTest::qWait(80);
        EXPECT_TRUE(SaveShot(w, QLatin1String(name)));
    };
    const QSize design = w->size();
    shot("daily_design.png");
    // Halving the design size (for example 1100x720 to 550x360) asks for less than the window may
    // allow; Qt's resize never goes below the widget's minimum size, so this shot shows that
    // minimum.
    w->resize(design / 2);
    shot("daily_minimum.png");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The screen's available area, without its task bars, stands in for a maximised window.
    w->setGeometry(screen);
    shot("daily_maximised.png");
    w->resize(design);
    // Puts the portfolio into the main grid before the next two shots.
    FG_Portfolio_All(w->FG());
    shot("daily_portfolio_design.png");
    w->setGeometry(screen);
    shot("daily_portfolio_maximised.png");
    w->resize(design);

    // What a network without the sites answers: a page of its own for every request.
    LoopbackHttpServer site;
    // Every request, whatever its path, gets this same page, as a network without the real sites
    // would answer.
    site.SetDefault({"200 OK", "<html><body>The network is unreachable.</body></html>"});
    // The variable is set first and ReloadHostOverride comes after it, so the program takes up the
    // loopback address for its sites before Alt+U starts the run.
    qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(site.Port()));
    ReloadHostOverride();
    QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
    // Waits until the update run has ended, so the strip shows its failed state.
    WAIT_TRUE(!UpdateRunActive());
    shot("daily_strip_after_failed_run.png");

    // A double click at the middle of the splitter bar collapses it.
    QTest::mouseDClick(w->SplitterBar(), Qt::LeftButton, {}, w->SplitterBar()->rect().center());
    shot("daily_splitter_collapsed.png");
    // Grows the window by 160x120 while collapsed, to show how the layout keeps the collapsed
    // splitter.
    w->resize(design + QSize(160, 120));
    shot("daily_splitter_collapsed_then_resized.png");
}

TEST_F(FirstUseShots, TheTreeAndSheetsAtTheDesignSize)
{
    FillSet({"ACME:2", "BOLT:4", "CROWN:3"});
    SaveStocks();
    for (const auto &[fixture, suffix] : {std::pair{"abs.html", "_ABS.Sh"}, std::pair{"profile.html", "_P.Sh"}}) {
        QFile in(QStringLiteral(BRIX_FIXTURES "/sheets/") + QLatin1String(fixture));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // ACME's balance-sheet and profile cache pages come from the fixtures, so the two sheets
        // opened below have pages to build from.
        WriteHome(QStringLiteral("Cache/DataSheet/ACME") + QLatin1String(suffix), in.readAll());
    }
    // The hook lets the window's load build the tree through initTree.
    MainHooks().initTree = [] { initTree(); };
    frmMain *w = OpenMain();
    initTree();
    TreeView *tree = w->TreeView1();
    Node *acme = NodeNamed(tree, QStringLiteral("ACME"));
    ASSERT_NE(acme, nullptr);
    acme->setExpanded(true);
    // Scrolls ACME's expanded branch to the top of the tree for the first shot.
    tree->scrollToItem(acme->Item(), QAbstractItemView::PositionAtTop);
    QTest::qWait(100);
    EXPECT_TRUE(SaveShot(w, QStringLiteral("main_tree_branch.png")));
    Node *balance = ChildOf(tree, QStringLiteral("ACME"), QStringLiteral("Annual Balance Sheet"));
    ASSERT_NE(balance, nullptr);
    tree->scrollToItem(balance->Item());
    // Scrolling to the far right shows the ends of the longest captions; it goes back to 0 before
    // the nodes are clicked.
    tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
    QTest::qWait(50);
    EXPECT_TRUE(SaveShot(tree, QStringLiteral("main_tree_scrolled.png")));
    tree->horizontalScrollBar()->setValue(0);
    for (const auto &[caption, file] : {std::pair{"Annual Balance Sheet", "main_balance_sheet.png"},
                                        std::pair{"Profile", "main_profile.png"}}) {
        Node *node = ChildOf(tree, QStringLiteral("ACME"), QString::fromLatin1(caption));
        ASSERT_NE(node, nullptr);
        ClickNode(tree, node);
        // The shot waits until the sheet build has finished, then 100 ms more for painting.
        WAIT_TRUE(!Sheet::Building());
        QTest::qWait(100);
        EXPECT_TRUE(SaveShot(w, QLatin1String(file)));
    }
}
