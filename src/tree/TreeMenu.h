// The tree's popup menu "Tree": "&Collapse All" for any node, the stock commands for a
// stock node. Item 0 collapses the tree; the others go to the TreeOp::TreeMenuItem hook.
#pragma once

#include <QMenu>

class TreeView;

class TreeMenu : public QMenu
{
    Q_OBJECT
public:
    static constexpr int ItemCount = 12;

    explicit TreeMenu(TreeView* tree);

    // mnuTree(index), 0..11.
    QAction* Item(int index) const;
    // Item 0 always; items 1 to 11 only for a stock node.
    void ShowItemsFor(bool stockNode);

private:
    void OnOpening();
    void OnItem(int index);

    TreeView* m_tree;
    QList<QAction*> m_items;
};
