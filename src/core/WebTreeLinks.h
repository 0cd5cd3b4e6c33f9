// Research pages and broadcast streams that the tree's link nodes open: seven fixed tables
// indexed as the tree passes them, each entry a host and a path built from the stock.
#pragma once

#include <QString>

enum class TreeLinkFamily { Chart, News, Fundamental, MessageBoard, IndustryGroup, TV, Radio };

// Entries of a family's table (indexes 0 to count - 1).
int TreeLinkCount(TreeLinkFamily family);

// The address of entry `index` for the stock `symbol`; empty when the index lies outside
// the table, and for the news entry that opens the headline query window instead.
QString TreeLinkAddress(TreeLinkFamily family, int index, const QString &symbol);

// The news entry that shows the headline query window.
constexpr int NewsQueryEntry = 14;
