// Finds a stock's node by the key prefix, image and caption that only stock nodes carry.
#include "tree/TreeFind.h"

#include "platform/controls/TreeView.h"
#include "tree/TreeTable.h"

#include <QLatin1StringView>

bool IsStockNode(const Node* node)
{
    return node && node->Image() == StockNodeImage
           && node->Key().startsWith(QLatin1StringView(StockKeyPrefix));
}

Node* FindStockNode(const TreeView& tree, const QString& symbol)
{
    const int count = tree.Nodes().Count();
    for (int i = 1; i <= count; ++i) {
        Node* node = tree.Nodes().Find(i);
        if (IsStockNode(node) && node->Text() == symbol)
            return node;
    }
    return nullptr;
}
