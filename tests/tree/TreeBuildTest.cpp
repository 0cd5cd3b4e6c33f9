// The tree build: fixed nodes against the reference listing, portfolio symbols, full
// stock sets and the rule that finds a stock's node.
#include "TreeTestSupport.h"

#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeFind.h"

#include <gtest/gtest.h>

namespace {

// Each test starts and ends with ResetTreeWorld, so the tables and tree left behind by one test do
// not reach the next.
class TreeBuildTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTreeWorld(); }
    void TearDown() override { ResetTreeWorld(); }

    // Top-level nodes give an empty key, which matches the empty parent field of root entries in
    // the listings.
    QString KeyOfParent(const Node* n) const
    {
        const Node* p = n->Parent();
        return p ? p->Key() : QString();
    }

    TreeTestHost host;
};

TEST_F(TreeBuildTest, FixedNodesMatchTheReferenceListing)
{
    const QList<ListedNode> listing = ReadListing(QStringLiteral("fixed_nodes.txt"));
    ASSERT_EQ(listing.size(), 133);
    for (int build = 0; build < 2; ++build) {   // a second build gives the same tree
        initTree();
        EXPECT_TRUE(host.tree.updatesEnabled());   // drawing is given back after the build
        ASSERT_EQ(host.tree.Nodes().Count(), 133);
        for (int i = 0; i < listing.size(); ++i) {
            const ListedNode& want = listing[i];
            const Node* n = host.tree.Nodes().Find(i + 1);
            ASSERT_NE(n, nullptr);
            // Only the "All" node's caption has the host's set name appended, which gives "Stocks
            // Group 1" below.
            const QString caption = want.key == QLatin1String("All") ? want.caption + host.setName : want.caption;
            EXPECT_EQ(n->Key(), want.key) << i;
            EXPECT_EQ(n->Text(), caption) << want.key.toStdString();
            EXPECT_EQ(n->Image(), want.image) << want.key.toStdString();
            EXPECT_EQ(KeyOfParent(n), want.parent) << want.key.toStdString();
            EXPECT_FALSE(n->Expanded());
        }
    }
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("All"))->Text(), QStringLiteral("Stocks Group 1"));
    const QStringList roots{"All", "Cons", "Market", "Trans", "Radio", "TV"};
    ASSERT_EQ(host.tree.topLevelItemCount(), roots.size());
    for (int i = 0; i < roots.size(); ++i)
        EXPECT_EQ(host.tree.NodeOf(host.tree.topLevelItem(i))->Key(), roots[i]);
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("PortDetail"))->Children(), 0);
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("All"))->Children(), 0);
}

TEST_F(TreeBuildTest, OnePortfolioNodePerDistinctSymbolAtItsFirstRow)
{
    // Row 0 is empty and gets no node. Rows 3 and 4 repeat earlier symbols. The one-letter "K" in
    // row 5 gets no portfolio node. "rst" differs in case from "RST", so it counts as distinct.
    const QStringList rows{"", "RST", "UVW", "RST", "UVW", "K", "rst"};
    for (int r = 0; r < rows.size(); ++r)
        Portfolio[r].Symbol = rows[r];
    Portfolio[100].Symbol = QStringLiteral("LAST");   // never looked at
    initTree();

    const Node* detail = host.tree.Nodes().Find(QStringLiteral("PortDetail"));
    // The key number is the row where the symbol first appears: TID1, TID2, TID6.
    ASSERT_EQ(detail->Children(), 3);
    const QList<QPair<QString, QString>> want{{"TID1", "RST"}, {"TID2", "UVW"}, {"TID6", "rst"}};
    const Node* n = detail->Child();
    for (int i = 0; i < want.size(); ++i, n = n->Next()) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Key(), want[i].first);
        EXPECT_EQ(n->Text(), want[i].second);
        EXPECT_EQ(n->Image(), 22);
        // Added right after "Portfolio Detail", before "Portfolio options".
        EXPECT_EQ(n->Index(), detail->Index() + 1 + i);
    }
    // 133 fixed nodes plus the 3 portfolio nodes.
    EXPECT_EQ(host.tree.Nodes().Count(), 136);
}

TEST_F(TreeBuildTest, FullSetGivesEveryStockItsBranch)
{
    QStringList symbols;
    // Row 7 holds the single-letter symbol. Every other row holds S followed by its row number.
    for (int r = 0; r < StockRows; ++r)
        symbols << (r == 7 ? QStringLiteral("K") : QStringLiteral("S%1").arg(r));
    SetStocks(symbols);
    for (int r = 0; r < 100; ++r)
        Portfolio[r].Symbol = QStringLiteral("P%1").arg(r);
    initTree();

    // 201 stocks (ID0 to ID200) of 78 nodes each make 15678; adding 133 fixed and 100 portfolio
    // nodes gives 15911.
    EXPECT_EQ(host.tree.Nodes().Count(), 15911);
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("All"))->Children(), 201);
    EXPECT_TRUE(host.tree.Nodes().Exists(QStringLiteral("ID200")));
    EXPECT_FALSE(host.tree.Nodes().Exists(QStringLiteral("ID201")));

    // The one-letter stock of row 7 gets its node and the branch of the listing.
    const Node* stock = host.tree.Nodes().Find(QStringLiteral("ID7"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->Text(), QStringLiteral("K"));
    EXPECT_EQ(stock->Image(), 1);
    const QList<ListedNode> branch = ReadListing(QStringLiteral("stock_branch.txt"));
    ASSERT_EQ(branch.size(), 77);
    for (int i = 0; i < branch.size(); ++i) {
        const ListedNode& want = branch[i];
        const Node* n = host.tree.Nodes().Find(stock->Index() + 1 + i);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Key(), want.key + QStringLiteral("7"));
        EXPECT_EQ(n->Text(), want.caption) << want.key.toStdString();
        EXPECT_EQ(n->Image(), want.image) << want.key.toStdString();
        // An empty parent in the branch listing means the stock node itself. Every key carries the
        // stock's row number, here 7.
        EXPECT_EQ(KeyOfParent(n), (want.parent.isEmpty() ? QStringLiteral("ID") : want.parent) + QStringLiteral("7"));
    }
    // The splits folder, StockPoint and "vs SP 500" are three nodes.
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("SP"))->Text(), QStringLiteral("Splits"));
    // Keys are case-sensitive: "SP", "SP7" and "sp7" are three separate nodes.
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("SP7"))->Text(), QStringLiteral("StockPoint"));
    EXPECT_EQ(host.tree.Nodes().Find(QStringLiteral("sp7"))->Text(), QStringLiteral("vs SP 500"));
}

TEST_F(TreeBuildTest, StopsAtTheFirstFreeRowAfterTheSet)
{
    SetStocks({"AA", "BB", "CC", "DD", "EE"});
    Stocks[6].Symbol = QStringLiteral("STRAY");   // beyond StockCount + 1: not visited
    initTree();
    // 78 nodes per stock: its own node plus the 77 of the branch. The walk stops at the first
    // empty row, row 5, so "STRAY" adds nothing.
    EXPECT_EQ(host.tree.Nodes().Count(), 133 + 5 * 78);
    EXPECT_TRUE(host.tree.Nodes().Exists(QStringLiteral("ID4")));
    EXPECT_FALSE(host.tree.Nodes().Exists(QStringLiteral("ID6")));
}

TEST_F(TreeBuildTest, FindsTheFirstStockNodeOfASymbolOnly)
{
    SetStocks({"AAA", "BBB", "AAA"});
    Portfolio[1].Symbol = QStringLiteral("BBB");   // a portfolio node captioned BBB comes first
    initTree();
    const Node* aaa = FindStockNode(host.tree, QStringLiteral("AAA"));
    ASSERT_NE(aaa, nullptr);
    // The duplicate "AAA" in row 2 is ignored; the first stock row with the symbol wins.
    EXPECT_EQ(aaa->Key(), QStringLiteral("ID0"));
    ASSERT_NE(FindStockNode(host.tree, QStringLiteral("BBB")), nullptr);
    // The portfolio node captioned BBB is skipped, and the stock node ID1 is returned.
    EXPECT_EQ(FindStockNode(host.tree, QStringLiteral("BBB"))->Key(), QStringLiteral("ID1"));
    // Symbol matching is case-sensitive, and "Profile" is no stock's symbol, so both lookups
    // return null.
    EXPECT_EQ(FindStockNode(host.tree, QStringLiteral("aaa")), nullptr);
    EXPECT_EQ(FindStockNode(host.tree, QStringLiteral("Profile")), nullptr);
}

} // namespace
