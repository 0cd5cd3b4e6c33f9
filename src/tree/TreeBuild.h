// Builds the whole navigation tree: the fixed branches, the portfolio symbols and one
// branch per stock of the current set.
#pragma once

#include <QString>

class TreeView;

// Rebuilds the main window's tree, the stocks root captioned after the set named in
// status panel 1. Does nothing without a main window or tree.
void initTree();
// Names the main window's stocks root after the set in status panel 1 again, leaving the
// rest of the tree as it is (a set renamed while it is shown).
void RecaptionStocksRoot();
// Rebuilds the given tree from the shared stock and portfolio tables.
void BuildTree(TreeView& tree, const QString& setName);
