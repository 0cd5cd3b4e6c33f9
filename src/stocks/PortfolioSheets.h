// The portfolio sheets: the detail sheet ("Port"), the one-symbol sheet
// ("PortSelected") and the transaction log ("PortLog").
#pragma once

class FlexGrid;

// Rebuilds the detail sheet or the log when it is the sheet shown (CurrentView).
void RefreshPortfolioSheets();
