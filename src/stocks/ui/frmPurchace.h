// The transaction dialog: records a purchase of TradeSymbol ("NewStock"), a sale of one
// of its purchases ("Sell") or a correction of row TradeEditIndex ("Edit"), as TradeMode
// says when the dialog is created. The rules for the row, the ID and a sale's gain are in
// stocks/Trade.h; a share count is limited to 1..32,767, and a sale to the shares the
// purchase still holds (TradeShares). A correction of a sale recomputes its gain from the
// purchase it sells.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPurchace : public QDialog
{
    Q_OBJECT
public:
    explicit frmPurchace(QWidget *owner = nullptr);

    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *lbl[9] = {};
    QLabel *lblSymbol = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblCurrent = nullptr;
    QLabel *lblID = nullptr;
    QLabel *lblTotal = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtShares = nullptr;
    QLineEdit *txtPrice = nullptr;
    QLineEdit *txtComm = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The formatted last sale of TradeSymbol when the dialog was made.
    QString CurrentPriceText;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void LoadForMode();
    void txtDate_Change();
    void txtComm_Change();
    void txtPrice_Change();
    void txtShares_Change();
    // Steps shared by the three modes: completes the boxes; false when nothing may be recorded.
    [[nodiscard]] bool CompleteBoxes(const QString &sharesDefault);
    // The share count of the box, or 0 after telling the user it is out of range.
    int CheckedShares();
    void Buy();
    void Sell();
    void Edit();

    bool m_closing = false;
};
