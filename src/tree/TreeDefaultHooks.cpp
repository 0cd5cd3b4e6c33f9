// Fills the hooks whose operations live in libraries below the tree.
#include "tree/TreeDefaultHooks.h"

#include "stocks/Stock.h"

void InstallDefaultTreeHooks(QHash<QString, TreeHook>& hooks)
{
    hooks.insert(TreeOp::ClearPortfolio, [](const TreeCall&) { ::ClearPortfolio(); });
}
