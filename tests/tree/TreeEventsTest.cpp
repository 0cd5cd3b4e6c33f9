// The tree's key, expand and right-button events, the collapse helpers, ScrollToSection
// and the profile tool tip.
#include "TreeTestSupport.h"

#include "core/SharedState.h"
#include "platform/controls/Twips.h"
#include "platform/files/AppPath.h"
#include "stocks/StockRecords.h"
#include "stocks/ui/StockMenu.h"
#include "tree/ScrollToSection.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"
#include "tree/TreeProfileTip.h"
#include "tree/TreeState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two stocks, AAA and BBB; portfolio entry 1 holds 10 bought AAA shares, and entry 2 names CCC,
// which is not in the stock table.
class TreeEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTreeWorld();
        SetStocks({"AAA", "BBB"});
        Portfolio[1].Symbol = QStringLiteral("AAA");
        Portfolio[1].Action = QStringLiteral("Buy");
        Portfolio[1].Shares = 10;
        Portfolio[1].ID = 1;
        Portfolio[2].Symbol = QStringLiteral("CCC");
        initTree();
        // ConnectTree ties the tree to the stock menu it returns; the tree is shown at 300x700 so
        // that nodes have real on-screen rectangles.
        menu = ConnectTree(&host.tree);
        host.tree.resize(300, 700);
        host.tree.show();
    }
    void TearDown() override
    {
        menu->hide();
        ResetTreeWorld();
    }

    Node* N(const char* key) { return host.tree.Nodes().Find(QString::fromLatin1(key)); }

    // Centre of the node's row in the tree's own coordinates, in twips, as MouseDown gets it.
    QPointF TwipsAt(Node* node)
    {
        // EnsureVisible comes first so the rectangle is on screen; the viewport offset is added
        // because visualItemRect is in viewport coordinates.
        node->EnsureVisible();
        const QPoint p = host.tree.visualItemRect(node->Item()).center() + host.tree.viewport()->pos();
        return QPointF(PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    }

    QList<bool> Visible() const
    {
        QList<bool> v;
        // Visibility of each mnuTree item in order, compared against the 12-entry masks.
        for (QAction* item : menu->mnuTree)
            v << item->isVisible();
        return v;
    }

    TreeTestHost host;
    StockMenu* menu = nullptr;
};

TEST_F(TreeEventsTest, RightClickMenuFollowsTheNodeUnderThePointer)
{
    // full shows all 12 items; collapseOnly shows item 0 alone.
    const QList<bool> full(12, true);
    QList<bool> collapseOnly(12, false);
    collapseOnly[0] = true;
    struct Row
    {
        const char* remembered;   // node clicked before
        const char* under;        // node under the pointer; nullptr: empty space
        int button;
        bool shown;
        QList<bool> items;
        const char* symbolAfter;
    };
    // An ID node under the right button gives the full menu and makes its stock current (ID1 makes
    // BBB current); a TID node, a folder or empty space gives item 0 only and keeps AAA.
    const Row table[] = {
        {"All", "ID0", 2, true, full, "AAA"},
        {"Cons", "ID1", 2, true, full, "BBB"},
        {"ID0", "TID2", 2, true, collapseOnly, "AAA"},   // not the remembered stock node
        {"ID0", "Cons", 2, true, collapseOnly, "AAA"},
        {"ID0", nullptr, 2, true, collapseOnly, "AAA"},
        {"All", "ID0", 1, false, {}, "AAA"},             // left button: no menu
    };
    for (const Row& row : table) {
        CurrentNodeIndex = N(row.remembered)->Index();
        CurrentSymbol = QStringLiteral("AAA");
        // Pixel point (290, 690) in the 300x700 tree, which the table treats as empty space.
        const QPointF at = row.under ? TwipsAt(N(row.under)) : QPointF(PixelsToTwips(290), PixelsToTwips(690));
        TreeView1_MouseDown(host.tree, *menu, row.button, 0, at.x(), at.y());
        EXPECT_EQ(menu->isVisible(), row.shown) << row.under;
        if (row.shown) {
            EXPECT_EQ(Visible(), row.items) << row.under;
        }
        // Only a right click on a node is expected to remember that node's index.
        if (row.under && row.button == 2) {
            EXPECT_EQ(CurrentNodeIndex, N(row.under)->Index());
        }
        EXPECT_EQ(CurrentSymbol, QString::fromLatin1(row.symbolAfter));
        menu->hide();
    }
}

// The right-clicked stock is current when the menu's opening rule runs.
TEST_F(TreeEventsTest, SellAndSplitFollowTheRightClickedStock)
{
    // ID0 is AAA, held through portfolio entry 1; ID1 is BBB, not held; items 3 and 4 are enabled
    // only for a held stock.
    for (const auto& [key, held] : {std::pair{"ID0", true}, std::pair{"ID1", false}}) {
        const QPointF at = TwipsAt(N(key));
        TreeView1_MouseDown(host.tree, *menu, 2, 0, at.x(), at.y());
        EXPECT_EQ(menu->mnuTree[3]->isEnabled(), held) << key;
        EXPECT_EQ(menu->mnuTree[4]->isEnabled(), held) << key;
        menu->hide();
    }
}

TEST_F(TreeEventsTest, RealRightClickOpensTheMenu)
{
    Node* node = N("ID1");
    node->EnsureVisible();
    // A genuine click through the viewport in viewport pixels; item 11 being visible means the
    // full menu was built.
    QTest::mouseClick(host.tree.viewport(), Qt::RightButton, {}, host.tree.visualItemRect(node->Item()).center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->mnuTree[11]->isVisible());
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BBB"));
}

TEST_F(TreeEventsTest, AnyKeyOpensTheRememberedClosedStockNode)
{
    Node* stock = N("ID0");
    CurrentNodeIndex = stock->Index();
    // Any key code expands the remembered stock node if it is closed, and sets its images as
    // checked.
    TreeView1_KeyDown(host.tree, 40, 0);
    EXPECT_TRUE(stock->Expanded());
    EXPECT_EQ(stock->ExpandedImage(), 2);
    EXPECT_EQ(stock->Image(), 1);

    Node* cons = N("Cons");
    CurrentNodeIndex = cons->Index();
    // Cons is remembered but is not a stock node, so a key leaves it closed.
    TreeView1_KeyDown(host.tree, 80, 0);
    EXPECT_FALSE(cons->Expanded());

    // An index that names no node must not raise; the test only needs the call to return.
    CurrentNodeIndex = 99999;   // names no node
    TreeView1_KeyDown(host.tree, 80, 0);
}

TEST_F(TreeEventsTest, ExpandRemembersAnyNode)
{
    // Expanding programmatically, not by clicking, still remembers the node; a folder's expanded
    // image stays 0.
    N("Market")->setExpanded(true);
    EXPECT_EQ(CurrentNodeIndex, N("Market")->Index());
    EXPECT_EQ(N("Market")->ExpandedImage(), 0);
}

TEST_F(TreeEventsTest, CollapseHelpers)
{
    for (const char* key : {"ID0", "ID1", "Cons", "Market", "News0"})
        N(key)->setExpanded(true);
    // Only stock nodes are closed, and ID0 keeps expanded image 2; folders and News0 stay open.
    CollapseStockNodes(host.tree);
    EXPECT_FALSE(N("ID0")->Expanded());
    EXPECT_FALSE(N("ID1")->Expanded());
    EXPECT_EQ(N("ID0")->ExpandedImage(), 2);
    EXPECT_TRUE(N("Cons")->Expanded());
    EXPECT_TRUE(N("Market")->Expanded());
    EXPECT_TRUE(N("News0")->Expanded());

    // Every node, checked by index from 1 to Count, ends up closed.
    CollapseAllNodes(host.tree);
    for (int i = 1; i <= host.tree.Nodes().Count(); ++i)
        ASSERT_FALSE(host.tree.Nodes().Find(i)->Expanded());
}

TEST(ScrollToSectionTest, ScrollsToTheFirstExactTitle)
{
    FlexGrid grid;
    grid.setFixedRows(0);
    grid.setCols(2);
    grid.setRows(60);
    grid.setTextMatrix(0, 1, QStringLiteral("Heading"));
    grid.setTextMatrix(30, 1, QStringLiteral("Nasdaq"));
    grid.setTextMatrix(40, 1, QStringLiteral("Nasdaq"));
    grid.resize(400, 200);
    grid.show();
    struct Row
    {
        const char* title;
        int top;
    };
    // Only an exact, case-sensitive title scrolls, and the first match wins (row 30 over row 40);
    // "nasdaq" and "Nasdaq " leave the top at 10.
    for (const Row& row : {Row{"Nasdaq", 30}, Row{"nasdaq", 10}, Row{"Heading", 0}, Row{"Nasdaq ", 10}}) {
        grid.setTopRow(10);
        ScrollToSection(grid, QString::fromLatin1(row.title));
        EXPECT_EQ(grid.TopRow(), row.top) << row.title;
    }
    FlexGrid narrow;   // one column: nothing to find, nothing raised
    narrow.setCols(1);
    ScrollToSection(narrow, QStringLiteral("Nasdaq"));
}

TEST_F(TreeEventsTest, ProfileTipIsKeptUntilThePageChangesAndIsCapped)
{
    // The temporary directory becomes the app path, holding the page at Cache/DataSheet/AAA_P.Sh.
    QTemporaryDir home;
    SetAppPath(home.path());
    QDir(home.path()).mkpath(QStringLiteral("Cache/DataSheet"));
    const QString page = home.path() + QStringLiteral("/Cache/DataSheet/AAA_P.Sh");
    auto write = [&](const QByteArray& bytes) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("first");
    int reads = 0;
    QString passage = QStringLiteral("A maker of <b>things</b>.");
    // The source counts its reads so the test can see when the tip is fetched again.
    SetProfileTipSource([&] { ++reads; return passage; });

    // An empty symbol gives an empty tip without reading anything.
    CurrentSymbol.clear();
    EXPECT_EQ(TreeProfileTip(), QString());
    EXPECT_EQ(reads, 0);

    CurrentSymbol = QStringLiteral("AAA");
    // Three moves cause one read: the tip is kept while the symbol and page stay the same.
    for (int move = 0; move < 3; ++move)
        TreeView1_MouseMove(host.tree, 0, 0, 100, 100);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(host.tree.ToolTipText(), passage);

    passage = QString(2000, QLatin1Char('x')) + QStringLiteral(" end");
    // Rewriting the page forces a new read; the 2004-character passage is cut to at most
    // ProfileTipLimit plus three dots.
    write("second, longer");
    const QString tip = TreeProfileTip();
    EXPECT_EQ(reads, 2);
    EXPECT_LE(tip.size(), ProfileTipLimit + 3);
    EXPECT_TRUE(tip.endsWith(QStringLiteral("...")));

    // Changing the symbol forces a read too.
    CurrentSymbol = QStringLiteral("BBB");
    TreeProfileTip();
    EXPECT_EQ(reads, 3);
    // Restores the default source and app path so later tests are not affected.
    SetProfileTipSource({});
    ResetAppPath();
}

TEST_F(TreeEventsTest, PointerMoveStopsTheStripScroll)
{
    int stops = 0;
    // Real pointer moves over the viewport must call the StopStripScroll hook at least once; no
    // symbol is set in this test, so the tool tip stays empty.
    SetTreeHook(TreeOp::StopStripScroll, [&](const TreeCall&) { ++stops; });
    QTest::mouseMove(host.tree.viewport(), QPoint(20, 20));
    QTest::mouseMove(host.tree.viewport(), QPoint(30, 40));
    EXPECT_GE(stops, 1);
    EXPECT_TRUE(host.tree.ToolTipText().isEmpty());
}

} // namespace
