// The tree build: fixed nodes from the table, the portfolio symbols under
// "Portfolio Detail", then one branch per stock under the stocks root.
#include "tree/TreeBuild.h"

#include "core/MainHost.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/WindowUpdateLock.h"
#include "platform/runtime/VbError.h"
#include "stocks/StockRecords.h"
#include "tree/TreeTable.h"

#include <QLatin1StringView>

#include <algorithm>
#include <vector>

namespace {

// One step of the build: a node that cannot be added is left out and the build goes on.
void AddNode(TreeView& tree, const QString& parent, const QString& key, const QString& caption,
             int image)
{
    try {
        tree.Nodes().Add(parent, tvwChild, key, caption, image);
    } catch (const VbError&) {
    }
}

// Enters the symbol into the first free slot of the scratch list (full list: no change).
void AddListedSymbol(const QString& symbol)
{
    const auto slot = std::find_if(ListedSymbols.begin(), ListedSymbols.end(),
                                   [](const QString& s) { return s.isEmpty(); });
    if (slot != ListedSymbols.end())
        *slot = symbol;
}

// One node per distinct portfolio symbol, at the row of its first transaction.
void AddPortfolioNodes(TreeView& tree)
{
    std::fill(ListedSymbols.begin(), ListedSymbols.end(), QString());
    const QString parent = QString::fromLatin1(PortfolioDetailKey);
    for (int r = 0; r < ListedSymbolCount; ++r) {
        const QString& symbol = Portfolio[r].Symbol;
        if (symbol.size() < 2)
            continue;
        if (std::find(ListedSymbols.begin(), ListedSymbols.end(), symbol) != ListedSymbols.end())
            continue;
        AddListedSymbol(symbol);
        AddNode(tree, parent, QLatin1StringView(PortfolioKeyPrefix) + QString::number(r), symbol,
                PortfolioNodeImage);
    }
}

// The stock nodes, each followed by its branch; keys end in the stock's row.
void AddStockNodes(TreeView& tree)
{
    const auto branch = StockBranchNodes();
    std::vector<QLatin1StringView> prefixes, parents;
    for (const BranchTreeNode& n : branch) {
        prefixes.emplace_back(n.Prefix);
        parents.emplace_back(n.ParentPrefix);
    }
    const QString root = QString::fromLatin1(StocksRootKey);
    const int last = std::min(StockCount, StockRows - 1);
    for (int r = 0; r <= last; ++r) {
        const QString& symbol = Stocks[r].Symbol;
        if (symbol.isEmpty())
            continue;
        const QString row = QString::number(r);
        AddNode(tree, root, QLatin1StringView(StockKeyPrefix) + row, symbol, StockNodeImage);
        for (size_t i = 0; i < branch.size(); ++i)
            AddNode(tree, parents[i] + row, prefixes[i] + row, QString::fromLatin1(branch[i].Caption),
                    branch[i].Image);
    }
}

QString StocksRootCaption(const QString& setName)
{
    for (const FixedTreeNode& n : FixedTreeNodes())
        if (QLatin1StringView(n.Key) == QLatin1StringView(StocksRootKey))
            return QString::fromLatin1(n.Caption) + setName;
    return setName;
}

} // namespace

void BuildTree(TreeView& tree, const QString& setName)
{
    tree.Nodes().Clear();
    // Released when the build leaves this scope, whatever failed before.
    WindowUpdateLock freeze(&tree);
    for (const FixedTreeNode& n : FixedTreeNodes()) {
        const QString caption = QLatin1StringView(n.Key) == QLatin1StringView(StocksRootKey)
            ? StocksRootCaption(setName)
            : QString::fromLatin1(n.Caption);
        AddNode(tree, n.Parent ? QString::fromLatin1(n.Parent) : QString(),
                QString::fromLatin1(n.Key), caption, n.Image);
        if (QLatin1StringView(n.Key) == QLatin1StringView(PortfolioDetailKey))
            AddPortfolioNodes(tree);
    }
    AddStockNodes(tree);
}

void initTree()
{
    MainHost* host = Host();
    if (!host || !host->TreeView1())
        return;
    BuildTree(*host->TreeView1(), host->PanelText(1));
}

void RecaptionStocksRoot()
{
    MainHost* host = Host();
    TreeView* tree = host ? host->TreeView1() : nullptr;
    if (!tree)
        return;
    if (Node* root = tree->Nodes().Find(QString::fromLatin1(StocksRootKey)))
        root->setText(StocksRootCaption(host->PanelText(1)));
}
