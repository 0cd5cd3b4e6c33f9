// The purchase picker window.
#include "stocks/ui/LastPar.h"

#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/Trade.h"
#include "stocks/ui/DialogPlacement.h"
#include "stocks/ui/frmPurchace.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "platform/DoEvents.h"
#include "platform/Format.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LastPar::LastPar(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LastPar"));
    setWindowTitle(QStringLiteral("Select Parchase"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("LastPar { background: white; }"));
    SetTwipsWidth(this, 4680);
    SetTwipsHeight(this, 3195);

    fg = new FlexGrid(this);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setToolTip(QStringLiteral("Select Transection"));
    MoveTwips(fg, 120, 120, 4455, 2415);
    fg->setRows(2);
    fg->setCols(4);
    fg->setFixedRows(1);
    fg->setFixedCols(1);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Close"));
    MoveTwips(cmdCancel, 120, 2760, 975, 375);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Confirm"));
    cmdOK->setDefault(true);
    MoveTwips(cmdOK, 3600, 2760, 975, 375);

    Fill();

    connect(fg, &FlexGrid::Click, this, &LastPar::fg_Click);
    connect(cmdOK, &QPushButton::clicked, this, &LastPar::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &LastPar::cmdCancel_Click);
}

void LastPar::Fill()
{
    SetColumnHeaders(fg, {QStringLiteral("Date"), QStringLiteral("Shares"), QStringLiteral("Cost")});
    for (int row : OpenPurchaseRows(TradeSymbol)) {
        const TransactionRecord &t = Portfolio[size_t(row)];
        fg->AddItem(FlexGridRow({t.Date, QString::number(SharesStillHeld(t)), GeneralTextSingle(t.Price), QString::number(t.ID)}));
    }
    SetColumnWidths(fg, {33, 33, 33, 0});
    fg->setRowHeight(1, 0);
    SetColumnAlignments(fg, {0, 4, 4});
    TradeBuyPrice = 0;
}

void LastPar::fg_Click()
{
    const int row = fg->Row();
    if (row >= 2) {
        TradeBuyPrice = ToNumber(Variant(fg->TextMatrix(row, 2)));
        TradeShares = qint16(ToNumber(Variant(fg->TextMatrix(row, 1))));
        m_taken = true;
    }
    const QString id = fg->TextMatrix(row, 3);
    if (IsNumeric(id))
        TradeBuyId = qint16(ToNumber(Variant(id)));
}

void LastPar::cmdCancel_Click()
{
    done(QDialog::Rejected);
    DoEvents();
}

void LastPar::cmdOK_Click()
{
    cmdCancel_Click();
    if (!m_taken)
        return;
    DoEvents();
    ShowSaleDialog(parentWidget());
}

void ShowSaleDialog(QWidget *owner, const std::function<void(frmPurchace &)> &fill)
{
    frmPurchace dialog(owner);
    PlaceBelowTicker(&dialog);
    dialog.setWindowTitle(QStringLiteral("Sell Share"));
    dialog.lbl[0]->setText(QStringLiteral("Sell Date:"));
    dialog.lbl[2]->setText(QStringLiteral("Sell Prices:"));
    dialog.txtShares->setText(QString::number(TradeShares));
    if (fill)
        fill(dialog);
    dialog.exec();
}

void ShowPurchasePicker()
{
    LastPar picker(MainWindowWidget());
    PlaceBelowTicker(&picker);
    picker.exec();
    DoEvents();
}
