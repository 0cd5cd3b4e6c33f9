// Every web-tool node of the built tree opens one address or its window; with the
// connection check refused, none opens an address.
#include "OpenWatch.h"
#include "WebToolsFixture.h"

#include "core/MainHost.h"
#include "core/WebTreeLinks.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeClick.h"
#include "tree/TreeHooks.h"
#include "webtools/BigChart.h"
#include "webtools/TechGraph.h"
#include "webtools/WebTools.h"

#include <map>

namespace {

class TreeHost : public MainHost
{
public:
    TreeHost() { SetHost(this); }
    ~TreeHost() override
    {
        SetHost(nullptr);
        // Each QPointer is already null if its widget was deleted elsewhere, and deleting a null
        // pointer does nothing, so a widget is never deleted twice.
        delete tree.data();
        delete grid.data();
    }
    // Top-level widgets: the sandbox may close them first.
    QPointer<TreeView> tree = new TreeView;
    QPointer<FlexGrid> grid = new FlexGrid;
    QString Caption() const override { return {}; }
    void SetCaption(const QString &) override {}
    QString PanelText(int) const override { return QStringLiteral("Group 1"); }
    void SetPanelText(int, const QString &) override {}
    void SetPanelEnabled(int, bool) override {}
    QString SideButtonCaption(int) const override { return {}; }
    void SetSideButtonCaption(int, const QString &) override {}
    void SetSideButtonEnabled(int, bool) override {}
    void SetSideButtonPicture(int, const QString &) override {}
    void ClickSideButton(int) override {}
    void SetTrayMenuCaption(int, const QString &) override {}
    void SetMousePointer(int) override {}
    QString StripSymbol(int) const override { return {}; }
    int StripPictureWidth() const override { return 0; }
    void DrawStripMarker(int, int) override {}
    FlexGrid *FG() override { return grid; }
    TreeView *TreeView1() override { return tree; }
    Inet *Inet1() override { return nullptr; }
    Winsock *Winsock1() override { return nullptr; }
};

// Each tree operation that opens an address is mapped to the family TreeLinkAddress uses to build
// the expected address. BigChart and TechGraph are left out because they show a window instead.
const std::map<QString, TreeLinkFamily> kFamilies = {
    {TreeOp::OpenChartPage, TreeLinkFamily::Chart},
    {TreeOp::OpenNewsPage, TreeLinkFamily::News},
    {TreeOp::OpenFundamentalChart, TreeLinkFamily::Fundamental},
    {TreeOp::OpenMessageBoard, TreeLinkFamily::MessageBoard},
    {TreeOp::OpenIndustryGroupPage, TreeLinkFamily::IndustryGroup},
    {TreeOp::OpenTVStream, TreeLinkFamily::TV},
    {TreeOp::OpenRadioStream, TreeLinkFamily::Radio},
};

class TreeLinksTest : public WebToolsTest
{
protected:
    // Builds the tree over a single stock, IBM. It then clicks every node once with the hooks only
    // recording, which collects the web nodes the tests use.
    void SetUp() override
    {
        WebToolsTest::SetUp();
        ResetStockTables();
        Stocks[0].Symbol = QStringLiteral("IBM");
        Stocks[0].Name = QStringLiteral("IBM Inc");
        StockCount = 1;
        initTree();
        CurrentSymbol = QStringLiteral("IBM");
        // Pass one: what each node asks for, with every operation only noted.
        MsgBoxScript quiet;
        // While every hook only appends to calls, a click opens nothing and just shows which
        // operation and index the node asks for.
        for (const QString &name : TreeHookNames())
            SetTreeHook(name, [this](const TreeCall &c) { calls.append(c); });
        // Node items are numbered from 1, so the loop runs from 1 to Count inclusive.
        for (int i = 1; i <= host.tree->Nodes().Count(); ++i) {
            calls.clear();
            CurrentSymbol = QStringLiteral("IBM");
            TreeView1_NodeClick(host.tree->Nodes().Item(i));
            // A node is added once for each web call it recorded, so a node that asks for two web
            // operations appears twice in webNodes.
            for (const TreeCall &c : calls)
                if (kFamilies.count(c.Action) || c.Action == TreeOp::BigChart || c.Action == TreeOp::TechGraph)
                    webNodes.append({i, c});
        }
        // The real web-tool hooks go in only after the recording pass, so the tests' own clicks do
        // act.
        InstallWebToolTreeHooks();
    }
    void TearDown() override
    {
        ResetTreeHooks();
        ResetStockTables();
        WebToolsTest::TearDown();
    }
    // Sets the symbol to IBM before each click, as the recording pass did, so the addresses match
    // the ones the recorded calls imply.
    void Click(int index)
    {
        CurrentSymbol = QStringLiteral("IBM");
        TreeView1_NodeClick(host.tree->Nodes().Item(index));
    }

    // As a member, the host is built with the fixture, before SetUp runs. It is destroyed after
    // TearDown, so it is registered for the whole test.
    TreeHost host;
    QList<TreeCall> calls;
    QList<std::pair<int, TreeCall>> webNodes;
};

TEST_F(TreeLinksTest, EachWebNodeOpensOneAddressOrItsWindow)
{
    ASSERT_GE(webNodes.size(), 84 - 1); // every entry but the unlisted chart (5) has a node
    int windows = 0;
    for (const auto &[node, call] : webNodes) {
        const qsizetype before = shell.Opened().size();
        const YieldAfterOpenWatch watch(shell);
        Click(node);
        EXPECT_FALSE(watch.Seen()) << "yields after its open";
        const QString key = host.tree->Nodes().Item(node)->Key();
        if (call.Action == TreeOp::BigChart) {
            ASSERT_NE(ChartExplorer(), nullptr) << key.toStdString();
            EXPECT_TRUE(ChartExplorer()->isVisible());
            ++windows;
        } else if (call.Action == TreeOp::TechGraph) {
            ASSERT_NE(GraphExplorer(), nullptr) << key.toStdString();
            EXPECT_TRUE(GraphExplorer()->isVisible());
            ++windows;
        } else if (call.Action == TreeOp::OpenNewsPage && call.Index == NewsQueryEntry) {
            ASSERT_NE(HeadlineQueryWindow(), nullptr);
            EXPECT_EQ(HeadlineQueryWindow()->txtSymbol[0]->text(), QStringLiteral("IBM"));
            ++windows;
        }
        // A link-family node must open exactly one address. A window node, or the news query
        // entry, which fills the headline window instead, must open none.
        const QStringList expected = kFamilies.count(call.Action) && !(call.Action == TreeOp::OpenNewsPage && call.Index == NewsQueryEntry)
                                         ? QStringList{TreeLinkAddress(kFamilies.at(call.Action), call.Index, QStringLiteral("IBM"))}
                                         : QStringList{};
        EXPECT_EQ(shell.Opened().mid(before), expected) << key.toStdString();
    }
    // The chart window, the graph window and the headline window each count at least once.
    EXPECT_GE(windows, 3);
}

TEST_F(TreeLinksTest, RefusedConnectionOpensNothing)
{
    // With the prompt setting on and the probe returning 0, every check asks, and the scripted box
    // declines.
    RefuseConnection();
    MsgBoxScript script; // every question answered No
    // Only nodes that open addresses are clicked; the BigChart and TechGraph nodes are skipped.
    for (const auto &[node, call] : webNodes)
        if (call.Action != TreeOp::BigChart && call.Action != TreeOp::TechGraph)
            Click(node);
    EXPECT_TRUE(shell.Opened().isEmpty());
    // A non-empty list of boxes shows that the check really asked and was refused, rather than
    // being skipped.
    EXPECT_FALSE(script.Calls().empty());
}

TEST_F(TreeLinksTest, SymbolRulesOfTheProcedures)
{
    MsgBoxScript script;
    CurrentSymbol.clear();
    OpenChartPage(1);
    OpenNewsPage(0);
    OpenMessageBoard(2);
    CurrentSymbol = QStringLiteral("T");
    OpenFundamentalChart(3);
    // The four calls above open nothing and bring exactly three boxes, checked in call order.
    ASSERT_EQ(script.Calls().size(), 3u);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Select any stock graph."));
    EXPECT_EQ(script.Calls()[1].prompt, QStringLiteral("Select any stock."));
    EXPECT_EQ(script.Calls()[2].prompt, QStringLiteral("Select Some Stock Symbol."));
    for (const auto &c : script.Calls())
        EXPECT_EQ(c.title, QStringLiteral("No stock symbol selected"));
    EXPECT_TRUE(shell.Opened().isEmpty());

    // A one-letter stock is fine elsewhere; indexes outside a table open nothing.
    OpenChartPage(0);
    // Indexes such as 21 and -1 fall outside the fundamental table. Of this whole group, only
    // chart entry 0 for "T" opens an address.
    OpenFundamentalChart(21);
    OpenFundamentalChart(-1);
    OpenTVStream(11);
    OpenRadioStream(17);
    OpenIndustryGroupPage(8);
    OpenNewsPage(15);
    OpenMessageBoard(3);
    EXPECT_EQ(shell.Opened(), QStringList{TreeLinkAddress(TreeLinkFamily::Chart, 0, QStringLiteral("T"))});
    // The override cursor is cleared even on the paths that open nothing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TreeLinksTest, NewsQueryEntryReplacesOnlyStockOneWhileOpen)
{
    // The symbol is given in lower case; it shows up upper-cased in box 0.
    CurrentSymbol = QStringLiteral("ibm");
    OpenNewsPage(NewsQueryEntry);
    Reuters *w = HeadlineQueryWindow();
    ASSERT_NE(w, nullptr);
    w->txtSymbol[1]->setText(QStringLiteral("DELL"));
    CurrentSymbol = QStringLiteral("msft");
    // A second call with the window still open reuses it and rewrites only box 0, leaving DELL in
    // box 1.
    OpenNewsPage(NewsQueryEntry);
    EXPECT_EQ(HeadlineQueryWindow(), w);
    EXPECT_EQ(w->txtSymbol[0]->text(), QStringLiteral("MSFT"));
    EXPECT_EQ(w->txtSymbol[1]->text(), QStringLiteral("DELL"));
}

} // namespace
