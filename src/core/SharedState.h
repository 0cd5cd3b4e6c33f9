// Shared state of the program that lives for the whole run, with a reset for tests.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

class FlexGrid;

extern int CurrentSet;             // 0..20, the set in Stocks
extern QString CurrentSymbol;      // "" when no stock is selected
extern QString CurrentView;        // kind of the sheet shown ("Current", "ABS", "Port" ...)
extern qint16 ZoomMode;            // -1: the next zoom-aware builder draws into a new Zoom window
extern FlexGrid *TargetGrid;       // grid the running builder fills
extern qint16 UpdateInterval;      // minutes between automatic updates, 0 manual
extern Variant FractionsFlag;      // "Fractions" as read: 1 shows prices through FormatP
extern Variant VolumeFlag;         // "Volume" as read: 1 groups volumes by thousands
extern Variant GridSortOrder;      // last double-click sort: Empty, then 1 or 2
extern QString SkinPicture;        // resource name of the current bar skin
extern bool OldStyleBackground;    // check mark of "Old Style Background": tints every second quote row

// Values handed to the transaction dialog.
extern QString TradeMode;          // "NewStock", "Sell" or "Edit"
extern QString TradeSymbol;
extern double TradeBuyPrice;
extern qint16 TradeBuyId;
extern qint16 TradeShares;
extern qint16 TradeEditIndex;

// Back to the start-of-run values (tests).
void ResetSharedState();
