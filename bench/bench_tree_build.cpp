// The navigation tree built for a full set (201 stocks, 100 portfolio symbols: 15,911
// nodes) through initTree's build, beside the same nodes added straight into a bare
// QTreeWidget in the same run; prints the time ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QTreeWidget>

#include <cstdio>

#include "platform/controls/TreeView.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeTable.h"

namespace {

double g_treeSeconds = 0;
double g_bareSeconds = 0;
int g_treeNodes = 0;
int g_bareNodes = 0;

ImageList& Pictures()
{
    static ImageList list = [] {
        ImageList l;
        for (int i = 1; i <= 29; ++i) {
            QPixmap p(16, 16);
            p.fill(QColor::fromHsv(i * 12, 200, 200));
            l.Add(p);
        }
        return l;
    }();
    return list;
}

void FillTables()
{
    ResetStockTables();
    for (int r = 0; r < StockRows; ++r)
        Stocks[r].Symbol = QStringLiteral("S%1").arg(r);
    StockCount = StockRows;
    for (int r = 0; r < 100; ++r)
        Portfolio[r].Symbol = QStringLiteral("P%1").arg(r);
}

void BM_TreeBuild(benchmark::State& state)
{
    FillTables();
    TreeView tree;
    tree.setImageList(&Pictures());
    tree.resize(300, 700);
    tree.show();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BuildTree(tree, QStringLiteral("Group 1"));
        QApplication::processEvents();
        total += clock.nsecsElapsed() / 1e9;
    }
    g_treeNodes = tree.Nodes().Count();
    g_treeSeconds = total / double(state.iterations());
}

// The same nodes, keys resolved through a hash, straight into a QTreeWidget.
void BM_BareTreeWidget(benchmark::State& state)
{
    FillTables();
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    tree.resize(300, 700);
    tree.show();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        tree.clear();
        QHash<QString, QTreeWidgetItem*> byKey;
        auto add = [&](const QString& parent, const QString& key, const QString& text, int image) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, text);
            item->setIcon(0, Pictures().Icon(image));
            if (parent.isEmpty())
                tree.addTopLevelItem(item);
            else
                byKey.value(parent)->addChild(item);
            byKey.insert(key, item);
        };
        for (const FixedTreeNode& n : FixedTreeNodes()) {
            add(n.Parent ? QString::fromLatin1(n.Parent) : QString(), QString::fromLatin1(n.Key),
                QString::fromLatin1(n.Caption), n.Image);
            if (QLatin1StringView(n.Key) == QLatin1StringView("PortDetail"))
                for (int r = 0; r < 100; ++r)
                    add(QStringLiteral("PortDetail"), QStringLiteral("TID%1").arg(r), Portfolio[r].Symbol, 22);
        }
        for (int r = 0; r < StockRows; ++r) {
            const QString row = QString::number(r);
            add(QStringLiteral("All"), QStringLiteral("ID") + row, Stocks[r].Symbol, 1);
            for (const BranchTreeNode& b : StockBranchNodes())
                add(QString::fromLatin1(b.ParentPrefix) + row, QString::fromLatin1(b.Prefix) + row,
                    QString::fromLatin1(b.Caption), b.Image);
        }
        g_bareNodes = int(byKey.size());
        QApplication::processEvents();
        total += clock.nsecsElapsed() / 1e9;
    }
    g_bareSeconds = total / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("TreeBuild_15911_nodes", BM_TreeBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareQTreeWidget_15911_nodes", BM_BareTreeWidget)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_treeSeconds > 0 && g_bareSeconds > 0)
        std::printf("tree build %.1f ms (%d nodes), bare QTreeWidget %.1f ms (%d nodes), ratio tree/bare = %.2f\n",
                    g_treeSeconds * 1000, g_treeNodes, g_bareSeconds * 1000, g_bareNodes,
                    g_treeSeconds / g_bareSeconds);
    return 0;
}
