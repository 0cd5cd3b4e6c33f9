// How any window finds a stock's node in the tree.
#pragma once

#include <QString>

class Node;
class TreeView;

// The first node, in node order, whose key begins with "ID", whose image is the stock
// picture and whose caption equals the symbol exactly; null when there is none.
Node* FindStockNode(const TreeView& tree, const QString& symbol);
// True for a stock node (key "ID" & row, stock picture).
bool IsStockNode(const Node* node);
