// Holds the index of the node last clicked or expanded.
#include "tree/TreeState.h"

int CurrentNodeIndex = 1;
