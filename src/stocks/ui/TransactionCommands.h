// The portfolio sheets' commands on one transaction, for the grid's context menu:
// sell a listed purchase, correct a transaction, delete one.
#pragma once

#include <QString>

// What a purchase row of the portfolio detail sheet shows, as the sale reads it.
struct SheetPurchaseRow
{
    QString symbol;       // column 0
    QString shares;       // column 2: the shares the purchase still holds
    QString commission;   // column 4
    QString currentPrice; // column 9
};

// The sale started from a purchase row of the detail sheet: the purchase picker when the
// stock has several purchases still holding shares; otherwise the sale dialog for that one,
// its quantity, commission and prices taken from the row. Nothing when none holds shares.
void SellFromSheetRow(const SheetPurchaseRow &row);
// Opens the correction dialog filled from Portfolio row `row` (1..99 in use).
void EditTransaction(int row);
// Empties Portfolio row `row`, keeps every other row in place, saves, reads back and
// redraws a portfolio sheet that is shown.
void DeleteTransaction(int row);
