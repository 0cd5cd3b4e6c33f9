// The market sheets as a user opens them: the real main window, a mouse click on each listed
// tree node, one picture of the window per node. scripts/shoot-market-sheets.sh names the
// nodes in BRIX_SHOT_NODES (lines "node-key picture.png") and a folder of cache pages in
// BRIX_SHOT_CACHE.
#include "MainTestSupport.h"
#include "Shots.h"

#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "sheets/market/USMarketParser.h"
#include "platform/controls/TreeView.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidgetItem>

using MarketShots = MainTest;

TEST_F(MarketShots, EveryListedNode)
{
    const QString nodes = qEnvironmentVariable("BRIX_SHOT_NODES");
    const QString cache = qEnvironmentVariable("BRIX_SHOT_CACHE");
    ASSERT_FALSE(nodes.isEmpty() || cache.isEmpty()) << "BRIX_SHOT_NODES or BRIX_SHOT_CACHE not set";

    QDir().mkpath(HomeFile(QStringLiteral("Cache/DataSheet")));
    for (const QString& name : QDir(cache).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(cache + QLatin1Char('/') + name, HomeFile(QStringLiteral("Cache/DataSheet/") + name)));
    FillSet({"ACME", "BOLT", "CRWN"});
    const char* quotes[][4] = {{"12 1/4", "+2.08%", "+1/4", "1234567"},
                               {"48.10", "-0.55%", "-0.27", "88000"},
                               {"7.85", "0.00%", "0.00", "5100"}};
    for (int i = 0; i < 3; ++i) {
        Stocks[size_t(i)].LastSale = QLatin1String(quotes[i][0]);
        Stocks[size_t(i)].PChange = QLatin1String(quotes[i][1]);
        Stocks[size_t(i)].DChange = QLatin1String(quotes[i][2]);
        Stocks[size_t(i)].Volume = QLatin1String(quotes[i][3]);
    }
    Stocks[1].LowAlert = 50;
    SaveStocks(); // the window reads the set when it loads
    Parse_US();   // US.dat from the cached U.S. market page

    WireMainWindow();
    frmMain w;
    w.Form_Load();
    // BRIX_SHOT_DESIGN keeps the window at its design size, where captions are tightest.
    if (qEnvironmentVariableIsEmpty("BRIX_SHOT_DESIGN"))
        w.resize(1100, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    initTree();

    QFile table(nodes);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    TreeView* tree = w.TreeView1();
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() != 2 || parts[0].startsWith(QLatin1Char('#')))
            continue;
        Node* node = tree->Nodes().Find(parts[0]);
        ASSERT_NE(node, nullptr) << parts[0].toStdString();
        for (QTreeWidgetItem* up = node->Item()->parent(); up; up = up->parent())
            up->setExpanded(true);
        QApplication::processEvents();
        ClickNode(tree, node);
        QApplication::processEvents();
        EXPECT_TRUE(SaveShot(&w, parts[1]));
    }
}
