// Makes a stock current from a tree node.
#include "tree/TreeSelect.h"

#include "core/SharedState.h"
#include "tree/TreeHooks.h"

void MakeStockCurrent(const QString& symbol)
{
    // Set here as well, so the sheet that follows builds this stock even before the
    // main window has filled its selection hook.
    CurrentSymbol = symbol;
    CallTreeHook(TreeCall{TreeOp::SelectStock, -1, symbol});
}
