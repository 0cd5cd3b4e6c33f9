// The tree's other events (expand, key, right button, pointer move) and the helpers
// that collapse its nodes.
#pragma once

class Node;
class StockMenu;
class TreeView;

// Remembers the node and shows the open-book picture on an opened stock node.
void TreeView1_Expand(Node* node);
// Any key opens the remembered stock node when it is closed.
void TreeView1_KeyDown(TreeView& tree, int keyCode, int shift);
// The right button pops up the tree menu for the node under the pointer (x, y in twips).
void TreeView1_MouseDown(TreeView& tree, StockMenu& menu, int button, int shift, double x, double y);
// The menu's items for a node: "&Collapse All" always, the stock commands on a stock node.
void ShowTreeMenuItems(StockMenu& menu, bool stockNode);
// Stops the stock strip's scrolling and shows the current stock's profile as tool tip.
void TreeView1_MouseMove(TreeView& tree, int button, int shift, double x, double y);

// Closes every stock node / every node; the versions without a tree act on the main
// window's tree.
void CollapseStockNodes(TreeView& tree);
void CollapseAllNodes(TreeView& tree);
void CollapseStockNodes();
void CollapseAllNodes();

// Connects the tree's events to the handlers above and gives it its popup menu (a
// child of the tree).
StockMenu* ConnectTree(TreeView* tree);
