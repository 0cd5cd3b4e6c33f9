// The navigation tree built for a full set (201 stocks, 100 portfolio symbols: 15,911
// nodes) through initTree's build, beside the same nodes added straight into a bare
// QTreeWidget in the same run: the two alternate, must hold as many nodes, and their
// thread-CPU medians are printed with the ratio and its goal: the tree's keys, images and
// node table may cost up to half as much again as the bare widget's build.
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTreeWidget>

#include "platform/controls/TreeView.h"
#include "stocks/StockRecords.h"
#include "tree/TreeBuild.h"
#include "tree/TreeTable.h"

namespace {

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

// The same nodes, keys resolved through a hash, straight into a QTreeWidget; returns the count.
int BareBuild(QTreeWidget& tree)
{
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
    QApplication::processEvents();
    return int(byKey.size());
}

void BM_Tree_vs_bare(benchmark::State& state)
{
    FillTables();
    TreeView tree;
    tree.setImageList(&Pictures());
    tree.resize(300, 700);
    tree.show();
    QTreeWidget bare;
    bare.setHeaderHidden(true);
    bare.setUniformRowHeights(true);
    bare.resize(300, 700);
    bare.show();
    const auto build = [&] {
        BuildTree(tree, QStringLiteral("Group 1"));
        QApplication::processEvents();
        return tree.Nodes().Count();
    };
    const int ours = build(), base = BareBuild(bare);
    if (!Bench::SameResult(state, ours == base && ours > 0,
                           "tree " + std::to_string(ours) + " nodes, bare widget " + std::to_string(base)))
        return;
    Bench::Alternate(state, "tree build (" + std::to_string(ours) + " nodes)", "bare QTreeWidget", 1.0 / 1.5, build,
                     [&] { return BareBuild(bare); });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("Tree_vs_bare_QTreeWidget", BM_Tree_vs_bare)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::PrintRatios();
    return 0;
}
