// The portfolio sheets, built from the portfolio table into a grid:
// - FG_Portfolio_All ("Port"): open purchases grouped by symbol, a total row per symbol
//   and a closing profit/loss row. The shares listed for a purchase are those its own
//   sales (the "Sell" rows carrying its ID) have left; a sold-out purchase is left out.
// - FG_PortSelected ("PortSelected"): every purchase of one symbol with the shares its
//   own sales have left (0 for a sold-out one) and one total row.
// - FG_PortfolioLog ("PortLog"): every transaction in row order with its signed gain, and
//   the net total of the gains.
// A purchase whose total cost is 0 shows a gain percentage of 0. A total row shows the
// current price of its own symbol. A build that fails always switches the grid's drawing
// back on, and a Zoom window it created is closed again with ZoomMode cleared.
#pragma once

#include <QString>

class FlexGrid;

// Each takes the main grid, or a new Zoom window's grid when ZoomMode is -1 (not the
// one-symbol sheet); `target` overrides the choice (demos and tests).
void FG_Portfolio_All(FlexGrid *target = nullptr);
void FG_PortSelected(const QString &symbol, FlexGrid *target = nullptr);
void FG_PortfolioLog(FlexGrid *target = nullptr);

// Rebuilds the detail sheet or the log when it is the sheet shown (CurrentView).
void RefreshPortfolioSheets();

// Stores the symbol in the first free entry of ListedSymbols; a full list stays as it is.
void AddListedSymbol(const QString &symbol);
