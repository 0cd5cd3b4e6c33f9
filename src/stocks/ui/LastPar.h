// The purchase picker: lists the purchases of TradeSymbol that still hold shares, with
// those shares; a click takes one for sale and OK leads on to the sale dialog.
// A taken purchase is remembered by the click itself, so one bought at a price of 0 can
// be sold too.
#pragma once

#include <QDialog>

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
    void cmdOK_Click();
    void cmdCancel_Click();

    bool PurchaseTaken() const { return m_taken; }

private:
    void Fill();
    bool m_taken = false;
};

// Opens the sale dialog for the purchase in TradeBuyId/TradeBuyPrice/TradeShares.
void ShowSaleDialog(QWidget *owner);
