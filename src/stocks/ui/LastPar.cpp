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
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/ModalDialog.h"
#include "platform/runtime/Format.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Row 0 holds the headers and row 1 is a spacer of no height; the purchases follow.
constexpr int SpacerRow = 1;
constexpr int FirstPurchaseRow = 2;

} // namespace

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
    // The first purchase is the current row, so that Enter alone sells it and the arrow
    // keys move on from it.
    if (fg->Rows() > FirstPurchaseRow) {
        fg->setRow(FirstPurchaseRow);
        fg->setCol(fg->FixedCols());
    }

    // The grid takes every key it is given; Enter and Esc belong to the window's Ok and Cancel.
    fg->installEventFilter(this);
    connect(fg, &FlexGrid::Click, this, &LastPar::fg_Click);
    connect(fg, &FlexGrid::RowColChange, this, &LastPar::fg_RowColChange);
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
    TakePurchase(fg->Row());
}

void LastPar::fg_RowColChange()
{
    // The arrow keys stop at the first purchase rather than on the spacer above it, which
    // nobody sees. A click on a header makes the spacer current with the column selected
    // below it: that is left as it is.
    if (fg->Row() == SpacerRow && fg->RowSel() == SpacerRow && fg->Rows() > FirstPurchaseRow)
        fg->setRow(FirstPurchaseRow);
}

void LastPar::TakePurchase(int row)
{
    if (row < FirstPurchaseRow || row >= fg->Rows())
        return;
    TradeBuyPrice = ToNumber(Variant(fg->TextMatrix(row, 2)));
    TradeShares = qint16(ToNumber(Variant(fg->TextMatrix(row, 1))));
    const QString id = fg->TextMatrix(row, 3);
    if (IsNumeric(id))
        TradeBuyId = qint16(ToNumber(Variant(id)));
    m_taken = true;
}

bool LastPar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fg && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            keyPressEvent(key); // the dialog's own: the default button, or Cancel
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LastPar::reject()
{
    cmdCancel_Click();
}

void LastPar::Unload()
{
    done(QDialog::Rejected);
    DoEvents();
}

void LastPar::cmdCancel_Click()
{
    MarkLeaving(this);
    Unload();
}

void LastPar::cmdOK_Click()
{
    // The picker closes before the sale dialog opens, and its handlers yield meanwhile: it
    // takes nothing more from here, so a second Ok (or a Cancel) that comes then is dropped,
    // and one Ok opens one sale dialog.
    MarkLeaving(this);
    // The current row is the one chosen, however it became current: a click, the arrow
    // keys, or the opening. A header clicked since leaves the purchase taken before.
    TakePurchase(fg->Row());
    const QPointer<LastPar> self(this);
    const QPointer<QWidget> owner = parentWidget();
    Unload();
    if (!self || !m_taken)
        return;
    DoEvents();
    if (!self)
        return;
    ShowSaleDialog(owner);
}

void ShowSaleDialog(QWidget *owner, const std::function<void(frmPurchace &)> &fill)
{
    ModalDialog<frmPurchace> dialog(owner);
    PlaceBelowTicker(dialog.get());
    dialog->setWindowTitle(QStringLiteral("Sell Share"));
    dialog->lbl[0]->setText(QStringLiteral("Sell Date:"));
    dialog->lbl[2]->setText(QStringLiteral("Sell Prices:"));
    dialog->txtShares->setText(QString::number(TradeShares));
    if (fill)
        fill(*dialog);
    dialog.Exec();
}

void ShowPurchasePicker()
{
    {
        ModalDialog<LastPar> picker(MainWindowWidget());
        PlaceBelowTicker(picker.get());
        picker.Exec();
    }
    DoEvents();
}
