// Makes a stock current from the tree: the shared symbol first, then the main window's
// stock selection (strip, ticker) through its hook.
#pragma once

#include <QString>

void MakeStockCurrent(const QString& symbol);
