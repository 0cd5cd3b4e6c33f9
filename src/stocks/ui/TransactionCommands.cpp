// Sale, correction and deletion of one transaction from a portfolio sheet.
#include "stocks/ui/TransactionCommands.h"

#include "stocks/PortfolioSheets.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/Trade.h"
#include "stocks/ui/DialogPlacement.h"
#include "stocks/ui/frmPurchace.h"
#include "stocks/ui/LastPar.h"

#include "core/SharedState.h"
#include "platform/events/ModalDialog.h"
#include "platform/runtime/Format.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// Rows run from 0 up to PortfolioRows - 2; the last row of the table is never treated as a
// transaction.
bool IsTransactionRow(int row) { return row >= 0 && row < PortfolioRows - 1; }
} // namespace

void SellFromSheetRow(const SheetPurchaseRow &sheetRow)
{
    TradeMode = QStringLiteral("Sell");
    TradeSymbol = sheetRow.symbol;
    const QList<int> purchases = OpenPurchaseRows(TradeSymbol);
    if (purchases.isEmpty())
        return;
    if (purchases.size() > 1) {
        ShowPurchasePicker();
        return;
    }
    // The sale is recorded against the purchase whose shares and price it uses.
    const TransactionRecord &t = Portfolio[size_t(purchases.first())];
    TradeShares = qint16(SharesStillHeld(t));
    TradeBuyPrice = t.Price;
    TradeBuyId = t.ID;
    // The sheet row's price goes into both the current-price label and the price box, so the sale
    // starts at the price the sheet shows, with its commission and share count.
    ShowSaleDialog(MainWindowWidget(), [&sheetRow](frmPurchace &dialog) {
        dialog.lblCurrent->setText(sheetRow.currentPrice);
        dialog.txtComm->setText(sheetRow.commission);
        dialog.txtPrice->setText(sheetRow.currentPrice);
        dialog.txtShares->setText(sheetRow.shares);
    });
}

void EditTransaction(int row)
{
    // A row out of range, or one whose symbol is not in use, opens nothing.
    if (!IsTransactionRow(row) || !IsUsedSymbol(Portfolio[size_t(row)].Symbol))
        return;
    // A copy, so what the dialog writes back to Portfolio does not change the values read here.
    const TransactionRecord t = Portfolio[size_t(row)];
    TradeMode = QStringLiteral("Edit");
    TradeSymbol = t.Symbol;
    // Tells Edit which Portfolio row to rewrite.
    TradeEditIndex = qint16(row);
    ModalDialog<frmPurchace> dialog(MainWindowWidget());
    PlaceBelowTicker(dialog.get());
    dialog->setWindowTitle(QStringLiteral("Edit Transection"));
    dialog->lbl[0]->setText(QStringLiteral("Buy Date:"));
    dialog->lbl[2]->setText(QStringLiteral("Buy Prices:"));
    dialog->lblSymbol->setText(t.Symbol);
    dialog->lblCurrent->setText(t.CurrentPrice);
    dialog->lblID->setText(QString::number(t.ID));
    // The price box falls back to CurrentPriceText when cleared, so here it restores the recorded
    // price rather than a market price.
    dialog->CurrentPriceText = GeneralTextSingle(t.Price);
    dialog->txtDate->setText(t.Date);
    dialog->txtPrice->setText(GeneralTextSingle(t.Price));
    dialog->txtComm->setText(GeneralTextSingle(t.Commission));
    dialog->txtShares->setText(QString::number(t.Shares));
    dialog.Exec();
}

void DeleteTransaction(int row)
{
    if (!IsTransactionRow(row))
        return;
    // An empty symbol marks the row free; the purge, the save and the redraw then act on the table
    // without it.
    Portfolio[size_t(row)].Symbol.clear();
    PurgePortfolio();
    StorePortfolio();
    RefreshPortfolioSheets();
}
