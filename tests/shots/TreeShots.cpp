// The tree opened at a stock's branch, on a stand-in of the main window.
#include "Shots.h"
#include "TreeTestSupport.h"

#include "core/ui/ProgramImages.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"

#include <QApplication>

TEST(TreeShots, StockBranchOpened)
{
    // The tree state is reset at the start and again at the end, so no other test sees this one's
    // stocks or tree.
    ResetTreeWorld();
    SetStocks({"MSFT", "INTC", "CSCO", "ORCL", "DELL"});
    // Two portfolio slots hold INTC and ORCL.
    Portfolio[1].Symbol = QStringLiteral("INTC");
    Portfolio[2].Symbol = QStringLiteral("ORCL");
    TreeTestHost host;
    ImageList pictures;
    // Fills the list with the program's tree pictures before the tree is built.
    FillTreeImageList(pictures);
    host.tree.setImageList(&pictures);
    initTree();
    ConnectTree(&host.tree);
    host.tree.resize(330, 760);
    host.tree.show();
    // Opens the All, ID1 and News1 branches, and ABS1 is selected, so the shot shows a stock's
    // branch opened.
    for (const char* key : {"All", "ID1", "News1"})
        host.tree.Nodes().Find(QString::fromLatin1(key))->setExpanded(true);
    host.tree.Nodes().Find(QStringLiteral("ABS1"))->setSelected(true);
    QApplication::processEvents();
    EXPECT_TRUE(SaveShot(&host.tree, QStringLiteral("tree_stock_branch.png")));
    // pictures is declared after host, so it is destroyed before the tree; taking it off the tree
    // first leaves the tree no pointer to a freed list.
    host.tree.setImageList(nullptr);
    ResetTreeWorld();
}
