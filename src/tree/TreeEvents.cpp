// Handlers of the tree's expand, key, mouse and pointer-move events, and the collapse helpers.
#include "tree/TreeEvents.h"

#include "core/MainHost.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetFrame.h"
#include "stocks/ui/StockMenu.h"
#include "tree/TreeClick.h"
#include "tree/TreeFind.h"
#include "tree/TreeHooks.h"
#include "tree/TreeProfileTip.h"
#include "tree/TreeSelect.h"
#include "tree/TreeState.h"
#include "tree/TreeTable.h"

#include <QPointer>

namespace {

// The button code that MouseDown reports for the right button; any other button returns early, and
// no menu opens.
constexpr int kRightButton = 2;

// Visits every node in index order.
template <typename Step>
void ForEachNode(TreeView& tree, Step step)
{
    // Nodes are looked up by index from 1 to Count inclusive; an index whose Find returns null is
    // skipped.
    const int count = tree.Nodes().Count();
    for (int i = 1; i <= count; ++i) {
        if (Node* node = tree.Nodes().Find(i))
            step(*node);
    }
}

// Null when there is no host, and then the collapse helpers without arguments do nothing.
TreeView* MainTree()
{
    MainHost* host = Host();
    return host ? host->TreeView1() : nullptr;
}

} // namespace

void TreeView1_Expand(Node* node)
{
    if (!node)
        return;
    // Only a stock node changes its picture when it expands, but every expanded node becomes the
    // remembered one that KeyDown reads.
    if (node->Image() == StockNodeImage)
        node->setExpandedImage(OpenStockNodeImage);
    CurrentNodeIndex = node->Index();
}

void TreeView1_KeyDown(TreeView& tree, int, int)
{
    // Acts on the remembered node whatever key was pressed; the key code and shift are ignored.
    Node* node = tree.Nodes().Find(CurrentNodeIndex);
    if (node && node->Image() == StockNodeImage && !node->Expanded())
        node->setExpanded(true);
}

void ShowTreeMenuItems(StockMenu& menu, bool stockNode)
{
    menu.mnuTree[0]->setVisible(true);
    for (int i = 1; i < 12; ++i)
        menu.mnuTree[i]->setVisible(stockNode);
}

void TreeView1_MouseDown(TreeView& tree, StockMenu& menu, int button, int, double x, double y)
{
    if (button != kRightButton)
        return;
    // The menu's commands act on the node the user right-clicked, so that node becomes
    // the remembered one (and its stock the current one) before the menu opens.
    const QPoint at = QPoint(TwipsToPixels(x), TwipsToPixels(y)) - tree.viewport()->pos();
    // Twips become pixels in the tree's coordinates, and subtracting the viewport's offset puts
    // them in the viewport's coordinates, which HitTest expects and mapToGlobal later turns into
    // the screen position.
    Node* node = tree.HitTest(at);
    if (node) {
        CurrentNodeIndex = node->Index();
        node->setSelected(true);
        if (IsStockNode(node))
            MakeStockCurrent(node->Text());
    }
    // For a click on empty space the node is null, IsStockNode is false, and only item 0 shows.
    ShowTreeMenuItems(menu, IsStockNode(node));
    menu.popup(tree.viewport()->mapToGlobal(at));
}

void TreeView1_MouseMove(TreeView& tree, int, int, double, double)
{
    // If no hook is set, CallTreeHook returns false and this is a no-op.
    CallTreeHook(TreeCall{TreeOp::StopStripScroll, -1, {}});
    // Read again on every move, so the tip follows the stock that is currently selected.
    tree.setToolTipText(TreeProfileTip());
}

void CollapseStockNodes(TreeView& tree)
{
    ForEachNode(tree, [](Node& node) {
        if (node.Image() == StockNodeImage)
            node.setExpanded(false);
    });
}

void CollapseAllNodes(TreeView& tree)
{
    ForEachNode(tree, [](Node& node) { node.setExpanded(false); });
}

void CollapseStockNodes()
{
    if (TreeView* tree = MainTree())
        CollapseStockNodes(*tree);
}

void CollapseAllNodes()
{
    if (TreeView* tree = MainTree())
        CollapseAllNodes(*tree);
}

StockMenu* ConnectTree(TreeView* tree)
{
    if (!tree)
        return nullptr;
    auto* menu = new StockMenu(tree);
    QObject::connect(tree, &TreeView::NodeClick, tree, [tree](Node* node) {
        // A click while a sheet is being built waits for the build: run at once, it would
        // make another stock current under the build's feet.
        if (node && Sheet::Building()) {
            // Key and index are copied instead of the node, because the node may be gone when the
            // build ends; the deferred click looks the node up again by key, or by index when the
            // key is empty, and is dropped if no node matches.
            const QString key = node->Key();
            const int index = node->Index();
            // QPointer becomes null if the tree is destroyed before the build finishes, so the
            // deferred click then does nothing.
            Sheet::AfterBuild([tree = QPointer<TreeView>(tree), key, index] {
                if (!tree)
                    return;
                Node* again = key.isEmpty() ? tree->Nodes().Find(index) : tree->Nodes().Find(key);
                if (again)
                    TreeView1_NodeClick(again);
            });
            return;
        }
        TreeView1_NodeClick(node);
    });
    QObject::connect(tree, &TreeView::Expand, tree, [](Node* node) { TreeView1_Expand(node); });
    QObject::connect(tree, &TreeView::KeyDown, tree,
                     [tree](int key, int shift) { TreeView1_KeyDown(*tree, key, shift); });
    QObject::connect(tree, &TreeView::MouseDown, tree, [tree, menu](int b, int s, double x, double y) {
        TreeView1_MouseDown(*tree, *menu, b, s, x, y);
    });
    QObject::connect(tree, &TreeView::MouseMove, tree, [tree](int b, int s, double x, double y) {
        TreeView1_MouseMove(*tree, b, s, x, y);
    });
    return menu;
}
