// Draws the tree opened at a stock's branch into a PNG when BRIX_SHOT_DIR names a folder
// (for looking at it under a real display); skipped otherwise.
#include "TreeTestSupport.h"

#include "core/ui/ProgramImages.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeEvents.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

TEST(TreeScreenshot, StockBranchOpened)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOT_DIR not set";
    ResetTreeWorld();
    SetStocks({"MSFT", "INTC", "CSCO", "ORCL", "DELL"});
    Portfolio[1].Symbol = QStringLiteral("INTC");
    Portfolio[2].Symbol = QStringLiteral("ORCL");
    TreeTestHost host;
    ImageList pictures;
    FillTreeImageList(pictures);
    host.tree.setImageList(&pictures);
    initTree();
    ConnectTree(&host.tree);
    host.tree.resize(330, 760);
    host.tree.show();
    for (const char* key : {"All", "ID1", "News1"})
        host.tree.Nodes().Find(QString::fromLatin1(key))->setExpanded(true);
    host.tree.Nodes().Find(QStringLiteral("ABS1"))->setSelected(true);
    QApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(host.tree.grab().save(folder + QStringLiteral("/tree_stock_branch.png")));
    host.tree.setImageList(nullptr);
    ResetTreeWorld();
}
