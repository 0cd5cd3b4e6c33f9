// The portfolio sheets' commands on one transaction, for the grid's context menu:
// sell a listed purchase, correct a transaction, delete one.
#pragma once

#include <QString>

// Opens the sale dialog for purchase `id` of the symbol, limited to the shares it still
// holds; nothing when there is no such purchase or it is sold out.
void SellPurchase(const QString &symbol, int id);
// Opens the correction dialog filled from Portfolio row `row` (1..99 in use).
void EditTransaction(int row);
// Empties Portfolio row `row`, keeps every other row in place, saves, reads back and
// redraws a portfolio sheet that is shown.
void DeleteTransaction(int row);
