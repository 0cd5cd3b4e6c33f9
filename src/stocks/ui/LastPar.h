// The purchase picker: lists the purchases of TradeSymbol that still hold shares, with
// those shares; the purchase of the current row (the first at opening, then the one
// clicked or reached with the arrow keys) is taken for sale, and OK (or Enter) leads on to
// the sale dialog. A taken purchase is remembered by the taking itself, so one bought at a
// price of 0 can be sold too.
#pragma once

#include <QDialog>

#include <functional>

class FlexGrid;
class QPushButton;

class LastPar : public QDialog
{
    Q_OBJECT
public:
    explicit LastPar(QWidget *owner = nullptr);

    FlexGrid *fg = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void fg_Click();
    void fg_RowColChange();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Esc and the title bar's close: Cancel.
    void reject() override;

    bool PurchaseTaken() const { return m_taken; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    // Takes the purchase in the grid's row, when the row holds one.
    void TakePurchase(int row);
    void Unload();
    bool m_taken = false;
};

class frmPurchace;

// Opens the sale dialog for the purchase in TradeBuyId/TradeBuyPrice/TradeShares, its
// quantity box showing TradeShares; `fill`, when given, then fills boxes of its own.
void ShowSaleDialog(QWidget *owner, const std::function<void(frmPurchace &)> &fill = {});
// Shows the picker for TradeSymbol, placed and modal over the main window, then yields once.
void ShowPurchasePicker();
