// The per-stock sheet builders of the main window and the tree's profile tool tip.
// Each draws the sheet of CurrentSymbol into the main grid, or a new Zoom window's grid
// when ZoomMode is -1 and the builder zooms; a missing page shows its message instead.
#pragma once

#include <QString>

void FG_ABS();      // annual balance sheet, "ABS"
void FG_AIS();      // annual income statement, "AIS"
void FG_EG();       // earnings growth, "EG" (main grid only)
void FG_EH();       // earnings history, "EH" (main grid only)
void FG_ER();       // earnings estimates, "ER" (main grid only)
void FG_EC();       // consensus EPS trend, "EC" (main grid only)
void FG_IT();       // insider trades, "IT"
void FG_QR();       // quarterly filings, "QR"
void FG_Calls();    // option calls, "Call"
void FG_Puts();     // option puts, "Put"
void FG_Options();  // calls and puts side by side, "Options"
void FG_Split();    // splits history, "Split"
void FG_NMR();      // momentum rating, "NMR"
void FG_UPH();      // upgrades history, "UPH"
void FG_DNH();      // downgrades history, "DNH"
void FG_BRP();      // broker reports, "BRP"
void FG_Profile();  // company profile, "Profile"

// The current stock's profile passage as one line of plain text; "" when there is none.
QString GetProfileTip();
