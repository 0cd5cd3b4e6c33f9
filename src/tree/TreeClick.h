// The node click of the navigation tree: selects a stock, opens a sheet, a query form,
// a web page or a broadcast, or empties the portfolio after a question.
#pragma once

class Node;

// Handler of the tree's NodeClick event.
void TreeView1_NodeClick(Node* node);
