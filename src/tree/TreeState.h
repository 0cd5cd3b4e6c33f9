// The tree's one piece of run state: the index of the node last clicked or expanded.
#pragma once

// 1-based index of the node last clicked or expanded; the main window's data load sets
// it to 1, a rebuild of the tree leaves it as it is.
extern int CurrentNodeIndex;
