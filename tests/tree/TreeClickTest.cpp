// The node click: one table of (node, current stock) -> the operations called, then the
// stock-node steps against the quote sheet in the main grid.
#include "RealBoxes.h"
#include "TreeTestSupport.h"

#include "core/SharedState.h"
#include "platform/MsgBox.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeClick.h"
#include "tree/TreeState.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the TreeCall a recorded hook would note; index -1 and empty text are the defaults that
// PrintTo leaves out of failure messages.
TreeCall C(const char* action, int index = -1, const char* text = "")
{
    return TreeCall{QString::fromLatin1(action), index, QString::fromLatin1(text)};
}

// Each test starts from a reset world with 40 stocks, a built tree and the recording hooks in
// place, so every operation a click triggers is noted in rec.calls.
class TreeClickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting first clears stock tables, shared state and hooks that an earlier test may
        // have left behind.
        ResetTreeWorld();
        QStringList symbols;
        for (int r = 0; r < 40; ++r)
            symbols << QStringLiteral("S%1").arg(r);
        // The table below relies on stock row 0 being AAA, which each row makes current, and stock
        // row 1 being EPS, whose branch nodes end in 1.
        symbols[0] = QStringLiteral("AAA");
        symbols[1] = QStringLiteral("EPS");   // a symbol that reads like a ratio caption
        SetStocks(symbols);
        // Portfolio entry 1 gets a symbol that reads like a ratio caption; the TID1 row clicks its
        // node.
        Portfolio[1].Symbol = QStringLiteral("EBIT");
        // The tree is built after the stock and portfolio tables are filled; the stock nodes'
        // texts are their symbols, as the selection test checks.
        initTree();
        // rec was constructed, installing its hooks, before SetUp ran; ResetTreeWorld then reset
        // the hooks, so they are installed again here.
        rec.Install();
    }
    void TearDown() override { ResetTreeWorld(); }

    // Looks a node up by its key; the first test asserts the result is non-null before clicking
    // it.
    Node* N(const char* key) { return host.tree.Nodes().Find(QString::fromLatin1(key)); }

    // The quote sheet as the main grid shows it: headers, an empty row, then the set.
    void ShowQuoteSheet(int topRow)
    {
        host.grid.setFixedRows(0);
        host.grid.setCols(3);
        // Set row r shows on grid row r + 2; for example, stock 5 ("S5 Inc") lands on grid row 7.
        host.grid.setRows(2 + StockCount);
        for (int r = 0; r < StockCount; ++r)
            host.grid.setTextMatrix(r + 2, 1, Stocks[r].Name);
        host.grid.resize(400, 200);
        host.grid.show();
        host.grid.setTopRow(topRow);
        // Marks the quote sheet as the shown view; the selection test overrides this per row.
        CurrentView = QStringLiteral("Current");
    }

    TreeTestHost host;
    HookRecorder rec;
};

TEST_F(TreeClickTest, EachNodeCallsItsOperation)
{
    struct Row
    {
        const char* key;
        QList<TreeCall> calls;
    };
    // Each row pairs a node key with the exact, ordered calls its click must make; an empty list
    // means the click does nothing.
    const Row table[] = {
        {"sup", {C("ShowConsultation", 1)}},
        {"ci", {C("ShowConsultation", 13)}},
        {"mas", {C("ShowConsultation", 10)}},
        {"mas_N", {C("ShowConsultation", 20)}},
        {"pg_A", {C("ShowConsultation", 21)}},
        {"lmm", {C("ShowConsultation", 28)}},
        {"lmm_A", {C("ShowConsultation", 30)}},
        {"PortLog", {C("FG_PortfolioLog")}},
        {"PortDetail", {C("FG_Portfolio_All")}},
        {"OptSum_L", {C("FG_OptSum", 2)}},
        {"ipo_Loss", {C("FG_IPO_Loss")}},
        {"ipo_MB", {C("OpenMessageBoard", 2)}},
        {"SP_C", {C("FG_FMS", 4)}},
        {"US", {C("FG_US")}},
        {"US_TS", {C("FG_US")}},
        {"mkt_ME", {C("FG_WMarket")}},
        {"F_Janus", {C("FG_Funds", -1, "F_Janus")}},
        {"F_Vanguard", {C("FG_Funds", -1, "F_Vanguard")}},
        {"TVB_F", {C("OpenTVStream", 0)}},
        {"TVBBC", {C("OpenTVStream", 10)}},
        {"RI_Reg", {C("OpenRadioStream", 5)}},
        {"RadioBBC", {C("OpenRadioStream", 16)}},
        {"All", {C("FG_Current")}},
        {"Cons", {}},
        {"SP", {}},
        {"PortOp", {}},
        {"TVF", {}},
        // Sheets of stock EPS (row 1) while AAA is current: EPS becomes current first.
        {"ABS1", {C("SelectStock", -1, "EPS"), C("FG_ABS")}},
        {"Puts1", {C("SelectStock", -1, "EPS"), C("FG_Calls")}},
        {"Calls1", {C("SelectStock", -1, "EPS"), C("FG_Puts")}},
        {"SPL1", {C("SelectStock", -1, "EPS"), C("FG_Split")}},
        {"AR1", {C("SelectStock", -1, "EPS"), C("FG_Profile")}},
        // Pages and forms of EPS's branch, nested in folders or not: EPS becomes current first.
        {"C1", {C("SelectStock", -1, "EPS"), C("BigChart")}},
        {"TG1", {C("SelectStock", -1, "EPS"), C("TechGraph")}},
        {"ICT1", {C("SelectStock", -1, "EPS"), C("OpenChartPage", 8)}},
        {"ma1", {C("SelectStock", -1, "EPS"), C("OpenChartPage", 6)}},
        {"sp1", {C("SelectStock", -1, "EPS"), C("OpenChartPage", 7)}},
        {"SP1", {C("SelectStock", -1, "EPS"), C("OpenNewsPage", 10)}},
        {"Q1", {C("SelectStock", -1, "EPS"), C("OpenNewsPage", 5)}},
        {"Qu1", {C("SelectStock", -1, "EPS"), C("OpenNewsPage", 8)}},
        {"RM1", {C("SelectStock", -1, "EPS"), C("OpenNewsPage", 14)}},
        {"Casset1", {C("SelectStock", -1, "EPS"), C("OpenFundamentalChart", 2)}},
        {"eps1", {C("SelectStock", -1, "EPS"), C("OpenFundamentalChart", 9)}},
        {"IC1", {C("SelectStock", -1, "EPS"), C("OpenFundamentalChart", 11)}},
        {"SO1", {C("SelectStock", -1, "EPS"), C("OpenFundamentalChart", 20)}},
        {"MB_Y1", {C("SelectStock", -1, "EPS"), C("OpenMessageBoard", 1)}},
        {"IG_G1", {C("SelectStock", -1, "EPS"), C("OpenIndustryGroupPage", 0)}},
        {"IG_C1", {C("SelectStock", -1, "EPS"), C("OpenIndustryGroupPage", 7)}},
        {"News1", {}},
        {"G1", {}},
        {"MB1", {}},
        {"IG1", {}},
        // A portfolio node captioned like a ratio opens its own sheet only.
        {"TID1", {C("FG_PortSelected", -1, "EBIT")}},
    };
    // Each row starts from the same state: AAA current, node index 1 remembered, and an empty call
    // log.
    for (const Row& row : table) {
        Node* node = N(row.key);
        ASSERT_NE(node, nullptr) << row.key;
        rec.calls.clear();
        CurrentSymbol = QStringLiteral("AAA");
        CurrentNodeIndex = 1;
        TreeView1_NodeClick(node);
        EXPECT_EQ(rec.calls, row.calls) << row.key;
        // Every click, even one that calls nothing, remembers the clicked node's index.
        EXPECT_EQ(CurrentNodeIndex, node->Index()) << row.key;
        // Only rows whose first call is SelectStock switch the symbol to EPS; for example, ABS1
        // expects EPS and Cons keeps AAA.
        const bool sheet = !row.calls.isEmpty() && row.calls.first().Action == QLatin1String("SelectStock");
        EXPECT_EQ(CurrentSymbol, sheet ? QStringLiteral("EPS") : QStringLiteral("AAA")) << row.key;
    }
}

// Only folders do nothing (save the few folders that open a sheet or form); every other
// fixed or branch node calls something.
TEST_F(TreeClickTest, EveryLeafHasAnAction)
{
    MsgBoxScript script;   // "Clear All" is answered with its first button, Yes
    // Walks node indexes 1 through ID0's index plus 77, skipping the stock (ID) and portfolio
    // (TID) nodes.
    const int last = N("ID0")->Index() + 77;
    for (int i = 1; i <= last; ++i) {
        Node* node = host.tree.Nodes().Find(i);
        if (node->Key().startsWith(QLatin1String("ID")) || node->Key().startsWith(QLatin1String("TID")))
            continue;
        rec.calls.clear();
        TreeView1_NodeClick(node);
        static const QStringList actingFolders{"All", "US", "W_Market", "PortDetail", "C0"};
        // A node with children is a folder unless listed as acting; folders must record nothing,
        // and every other node must record at least one call.
        const bool folder = node->Children() > 0 && !actingFolders.contains(node->Key());
        EXPECT_EQ(rec.calls.isEmpty(), folder) << node->Key().toStdString();
    }
}

TEST_F(TreeClickTest, ClearAllAsksFirstAndDefaultsToNo)
{
    // Both answers are tried, with a fresh script each pass so that Calls() holds only this
    // click's box.
    for (const int answer : {vbNo, vbYes}) {
        MsgBoxScript script;
        script.QueueAnswer(answer);
        rec.calls.clear();
        TreeView1_NodeClick(N("PortClear"));
        ASSERT_EQ(script.Calls().size(), 1);
        EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Do you really want to delete all portfolio information?"));
        EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Delete Portfolio Information?"));
        // Yes/No buttons with the second one (No) as default and an exclamation icon; the Enter
        // test below relies on that default.
        EXPECT_EQ(script.Calls()[0].buttons, vbYesNo + vbDefaultButton2 + vbExclamation);
        // Only Yes reaches ClearPortfolio; No records nothing.
        EXPECT_EQ(rec.calls, answer == vbYes ? QList<TreeCall>{C("ClearPortfolio")} : QList<TreeCall>{});
    }
}

// The real question, answered with Enter as a user answers it: its default, No, keeps the
// portfolio.
TEST_F(TreeClickTest, EnterOnClearAllKeepsThePortfolio)
{
    // The tree is shown and made the active window so that the real box opened by the click has a
    // visible owner and a focused button to take the key.
    host.tree.resize(300, 400);
    host.tree.show();
    QApplication::setActiveWindow(&host.tree);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.tree));
    rec.calls.clear();
    // Scripts one Return keypress for the real box the click opens.
    RealBoxes boxes({TypeKey(Qt::Key_Return)});
    TreeView1_NodeClick(N("PortClear"));
    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Delete Portfolio Information?"));
    // The box is owned by the tree and its focus is on No, so Return chooses No and nothing is
    // recorded.
    EXPECT_EQ(boxes.Boxes()[0].owner, &host.tree);
    EXPECT_EQ(boxes.Boxes()[0].focus, QStringLiteral("No"));
    EXPECT_EQ(rec.calls, QList<TreeCall>{});
}

TEST_F(TreeClickTest, StockNodeSelectsItsRowInTheQuoteSheet)
{
    struct Row
    {
        const char* view;
        int topBefore;
        const char* key;   // stock node clicked; its grid row is its set row + 2
        int gridRow;
        int topAfter;
        QList<TreeCall> calls;
    };
    // With the top at 2, rows 2 to 8 are in view, so rows 7 and 8 stay put and row 12 is scrolled
    // to the top; with the top at 20, row 4 lies above and becomes the top.
    const Row table[] = {
        {"Current", 2, "ID5", 7, 2, {C("SelectStock", -1, "S5")}},                     // in view: no scroll
        {"Current", 2, "ID6", 8, 2, {C("SelectStock", -1, "S6")}},                     // last row in view
        {"Current", 2, "ID10", 12, 12, {C("SelectStock", -1, "S10")}},                 // below: becomes top
        {"Current", 20, "ID2", 4, 4, {C("SelectStock", -1, "S2")}},                    // above: becomes top
        {"ABS", 2, "ID5", 7, 2, {C("SelectStock", -1, "S5"), C("FG_Current")}},        // quote sheet rebuilt
    };
    for (const Row& row : table) {
        // The sheet is rebuilt for each row so that the previous row's scroll and selection don't
        // carry over.
        ShowQuoteSheet(row.topBefore);
        ASSERT_EQ(host.grid.TopRow(), row.topBefore);
        // Overrides ShowQuoteSheet's view; only a view other than Current (ABS here) expects
        // FG_Current to rebuild the sheet.
        CurrentView = QString::fromLatin1(row.view);
        rec.calls.clear();
        TreeView1_NodeClick(N(row.key));
        EXPECT_EQ(rec.calls, row.calls) << row.key;
        EXPECT_EQ(CurrentSymbol, N(row.key)->Text());
        EXPECT_EQ(host.grid.TopRow(), row.topAfter) << row.key;
        EXPECT_EQ(host.grid.Row(), row.gridRow) << row.key;
        EXPECT_EQ(host.grid.RowSel(), row.gridRow) << row.key;
        // The selection spans columns 0 to 1 of the stock's row, with redraw left on.
        EXPECT_EQ(host.grid.Col(), 0);
        EXPECT_EQ(host.grid.ColSel(), 1);
        EXPECT_TRUE(host.grid.Redraw());
    }
}

TEST_F(TreeClickTest, StockNodeWithTheProfileShownShowsTheNewProfile)
{
    ShowQuoteSheet(2);
    // With the Profile view, the click selects S5 and reopens the profile, but the grid row stays
    // at 3 rather than moving to 7.
    host.grid.setRow(3);
    CurrentView = QStringLiteral("Profile");
    TreeView1_NodeClick(N("ID5"));
    EXPECT_EQ(rec.calls, (QList<TreeCall>{C("SelectStock", -1, "S5"), C("FG_Profile")}));
    EXPECT_EQ(host.grid.Row(), 3);
}

// A stock whose symbol is a ratio caption is only selected, even when its row is not found.
TEST_F(TreeClickTest, StockNamedLikeACaptionDoesOnlyItsOwnStep)
{
    ShowQuoteSheet(2);
    host.grid.setTextMatrix(3, 1, QStringLiteral("renamed"));   // EPS's row no longer matches
    TreeView1_NodeClick(N("ID1"));
    EXPECT_EQ(rec.calls, (QList<TreeCall>{C("SelectStock", -1, "EPS")}));
    EXPECT_EQ(CurrentSymbol, QStringLiteral("EPS"));
}

// The TID1 row shows that this click opens the portfolio sheet; here the current stock must stay
// AAA.
TEST_F(TreeClickTest, PortfolioNodeLeavesTheCurrentStock)
{
    CurrentSymbol = QStringLiteral("AAA");
    TreeView1_NodeClick(N("TID1"));
    EXPECT_EQ(CurrentSymbol, QStringLiteral("AAA"));
}

// FG_US is only recorded by the hook, so the section title is written into the grid by hand;
// US_TS's click then scrolls row 30 to the top.
TEST_F(TreeClickTest, IndexNodeScrollsToItsSection)
{
    host.grid.setFixedRows(0);
    host.grid.setCols(2);
    host.grid.setRows(60);
    host.grid.setTextMatrix(30, 1, QStringLiteral("Treasury Securities (yield x10)"));
    host.grid.resize(400, 200);
    host.grid.show();
    TreeView1_NodeClick(N("US_TS"));
    EXPECT_EQ(host.grid.TopRow(), 30);
}

} // namespace
