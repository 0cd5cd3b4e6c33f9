// Through the real main window: a page node of a stock's branch opens that stock's page,
// and a set renamed in the groups dialog shows its new name at once.
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/mdlRegistry.h"
#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/TreeView.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "stocks/StockFiles.h"
#include "tree/TreeBuild.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

class TreeAndSetNamesTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        // The groups key is created before the window opens so that set names can be read from and
        // written to it.
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey)); // as the first run leaves it
        WireMainWindow();
        // The exit routine is replaced by a lambda that does nothing before any window is opened.
        frmMain::EndProgram() = [] {};
    }
    void TearDown() override
    {
        // The windows are closed before the base class tears down the shared state.
        CloseMainAndOthers();
        MainTest::TearDown();
    }
};

// Returns the first node, in Find's 1-based order, whose caption matches and which has an ancestor
// at any depth with the stock's text. Every stock branch carries nodes with the same captions, so
// matching the caption alone could return another stock's node. Returns nullptr if there is no
// match.
Node *Below(TreeView *tree, const QString &stock, const QString &caption)
{
    TreeNodes &nodes = tree->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        Node *n = nodes.Find(i);
        if (!n || n->Text() != caption)
            continue;
        for (Node *up = n->Parent(); up; up = up->Parent())
            if (up->Text() == stock)
                return n;
    }
    return nullptr;
}

// Ancestors are expanded and the node is scrolled into view first, because a node hidden in a
// collapsed or scrolled-away branch has no usable visual rect for the click point.
void Click(TreeView *tree, Node *node)
{
    for (Node *up = node->Parent(); up; up = up->Parent())
        up->setExpanded(true);
    tree->scrollToItem(node->Item());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node->Item()).center());
}

TEST_F(TreeAndSetNamesTest, ANewsNodeOpensThePageOfItsOwnStock)
{
    FillSet({"TSTA", "TSTD"});
    SaveStocks();
    frmMain *w = OpenMain();
    // The tree is rebuilt from the saved set after the window opens.
    initTree();
    TreeView *tree = w->TreeView1();
    ShellRecorder shell;

    // TSTD was chosen last; the news node sits in TSTA's branch.
    Node *tstd = NodeNamed(tree, QStringLiteral("TSTD"));
    ASSERT_NE(tstd, nullptr);
    // Clicking TSTD first makes it the current symbol, so the news node must use its own branch's
    // stock and not the current one.
    Click(tree, tstd);
    WAIT_EQ(CurrentSymbol, QStringLiteral("TSTD"));

    Node *news = Below(tree, QStringLiteral("TSTA"), QStringLiteral("Yahoo News"));
    ASSERT_NE(news, nullptr);
    Click(tree, news);
    // The open is waited for and then counted: exactly one page, for TSTA only.
    WAIT_TRUE(!shell.Opened().isEmpty());
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened()[0].contains(QStringLiteral("TSTA"))) << shell.Opened()[0].toStdString();
    EXPECT_FALSE(shell.Opened()[0].contains(QStringLiteral("TSTD")));
    // Clicking the node also switches the current symbol to the branch's stock.
    EXPECT_EQ(CurrentSymbol, QStringLiteral("TSTA"));
}

TEST_F(TreeAndSetNamesTest, RenamingTheShownSetShowsTheNewNameInTheStatusBarAndTree)
{
    FillSet({"ACME"});
    SaveStocks();
    frmMain *w = OpenMain();
    // Set 0 is shown under its default name "Group0", both in panel 1 and in the tree's "All"
    // node.
    w->mnuSet_Click(0);
    TreeView *tree = w->TreeView1();
    ASSERT_EQ(w->Panel(1)->text(), QStringLiteral("Group0"));
    ASSERT_EQ(tree->Nodes().Find(QStringLiteral("All"))->Text(), QStringLiteral("Stocks Group0"));

    w->ClickSideButton(4); // "Stocks": the groups dialog, modeless
    QListWidget *sets = nullptr;
    // The first visible top-level window with a "lstSets" list is taken as the groups dialog.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!sets && top->isVisible())
            sets = top->findChild<QListWidget *>(QStringLiteral("lstSets"));
    ASSERT_NE(sets, nullptr);

    // Set 1 is renamed too, which the main window does not show.
    MsgBoxScript script;
    // The answer is queued before the double click so that the rename prompt finds it.
    script.QueueInput(QStringLiteral("Watch List"));
    const QRect first = sets->visualItemRect(sets->item(0));
    // A single click selects the row, and the double click that follows starts the rename.
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {}, first.center());
    // The test polls until panel 1 shows the new name, then checks the tree's "All" caption.
    WAIT_EQ(w->Panel(1)->text(), QStringLiteral("Watch List"));
    EXPECT_EQ(tree->Nodes().Find(QStringLiteral("All"))->Text(), QStringLiteral("Stocks Watch List"));
    // The tree keeps its stocks.
    EXPECT_NE(Below(tree, QStringLiteral("ACME"), QStringLiteral("Profile")), nullptr);

    script.QueueInput(QStringLiteral("Other"));
    const QRect second = sets->visualItemRect(sets->item(1));
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {}, second.center());
    // Renaming set 1 changes only the dialog's list; the main window keeps showing set 0's name.
    WAIT_EQ(sets->item(1)->text(), QStringLiteral("Other"));
    EXPECT_EQ(w->Panel(1)->text(), QStringLiteral("Watch List"));
    EXPECT_EQ(tree->Nodes().Find(QStringLiteral("All"))->Text(), QStringLiteral("Stocks Watch List"));
}

} // namespace
