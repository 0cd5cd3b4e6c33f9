// The transaction dialog's controls and its Buy, Sell and Edit procedures.
#include "stocks/ui/frmPurchace.h"

#include "stocks/Stock.h"
#include "stocks/Trade.h"

#include "core/ErrorLog.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/Effects.h"
#include "core/ui/FitText.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Plain text keeps a caption from being read as rich text; positions and sizes are in twips.
QLabel *Label(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    MoveTwips(l, left, top, width, height);
    return l;
}

// Every entry box is 1575 by 285 twips; only its place differs.
QLineEdit *Box(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    MoveTwips(e, left, top, 1575, 285);
    return e;
}

// Reads the box text as a number through the Variant conversion.
double BoxNumber(const QLineEdit *box) { return ToNumber(Variant(box->text())); }

} // namespace

frmPurchace::frmPurchace(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPurchace"));
    setWindowTitle(QStringLiteral("Buy Stock"));
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetTwipsWidth(this, 4080);
    SetTwipsHeight(this, 4410);

    Frame2 = new QGroupBox(QStringLiteral("Symbol Information"), this);
    MoveTwips(Frame2, 120, 60, 3800, 1300);
    lbl[5] = Label(Frame2, QStringLiteral("Symbol:"), 120, 240, 1400, 255);
    lblSymbol = Label(Frame2, QStringLiteral("-"), 1600, 240, 2100, 255);
    lbl[6] = Label(Frame2, QStringLiteral("Name:"), 120, 480, 1400, 255);
    lblName = Label(Frame2, QStringLiteral("-"), 1600, 480, 2100, 255);
    lbl[7] = Label(Frame2, QStringLiteral("Current Price:"), 120, 720, 1400, 255);
    lblCurrent = Label(Frame2, QStringLiteral("-"), 1600, 720, 2100, 255);
    lbl[8] = Label(Frame2, QStringLiteral("ID:"), 120, 960, 1400, 255);
    lblID = Label(Frame2, QStringLiteral("-"), 1600, 960, 2100, 255);
    // The ID row stays hidden; lblID still carries the purchase ID.
    lbl[8]->hide();
    lblID->hide();

    Frame1 = new QGroupBox(QStringLiteral("Purchase Information"), this);
    MoveTwips(Frame1, 120, 1440, 3800, 2200);
    lbl[0] = Label(Frame1, QStringLiteral("Purchase Date:"), 120, 300, 1900, 255);
    lbl[0]->setToolTip(QStringLiteral("Enter The Parchase Date"));
    txtDate = Box(Frame1, QStringLiteral("txtDate"), QString(), 2100, 270);
    lbl[1] = Label(Frame1, QStringLiteral("Quantity:"), 120, 660, 1900, 255);
    txtShares = Box(Frame1, QStringLiteral("txtShares"), QStringLiteral("0"), 2100, 630);
    txtShares->setToolTip(QStringLiteral("Shares Quantity"));
    lbl[2] = Label(Frame1, QStringLiteral("Purchase Price:"), 120, 1020, 1900, 255);
    txtPrice = Box(Frame1, QStringLiteral("txtPrice"), QStringLiteral("0"), 2100, 990);
    txtPrice->setToolTip(QStringLiteral("Cost"));
    lbl[3] = Label(Frame1, QStringLiteral("Trade Commission:"), 120, 1380, 1900, 255);
    txtComm = Box(Frame1, QStringLiteral("txtComm"), QStringLiteral("0"), 2100, 1350);
    txtComm->setToolTip(QStringLiteral("Commission"));
    lbl[4] = Label(Frame1, QStringLiteral("Total Price:"), 120, 1740, 1900, 255);
    lblTotal = Label(Frame1, QStringLiteral("---"), 2100, 1740, 1575, 255);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Confirm"));
    cmdOK->setDefault(true);
    // OK stays disabled until txtShares_Change sees a positive share count.
    cmdOK->setEnabled(false);
    MoveTwips(cmdOK, 840, 3720, 1335, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel Operation And Close Window"));
    MoveTwips(cmdCancel, 2400, 3720, 1335, 375);

    FitCaptions(this);
    // LoadForMode fills the boxes before the textChanged handlers are connected below, so its
    // values trigger none of them, for example not the sale-limit message.
    LoadForMode();

    connect(txtDate, &QLineEdit::textChanged, this, &frmPurchace::txtDate_Change);
    connect(txtComm, &QLineEdit::textChanged, this, &frmPurchace::txtComm_Change);
    connect(txtPrice, &QLineEdit::textChanged, this, &frmPurchace::txtPrice_Change);
    connect(txtShares, &QLineEdit::textChanged, this, &frmPurchace::txtShares_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmPurchace::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPurchace::cmdCancel_Click);
}

void frmPurchace::LoadForMode()
{
    // Only a purchase or a sale is filled here; other modes return at once.
    if (TradeMode != QLatin1String("NewStock") && TradeMode != QLatin1String("Sell"))
        return;  // a correction is filled by its caller
    txtDate->setText(TodayText());
    // Also the value the price box falls back to when it is emptied or not a number.
    CurrentPriceText = GetLastSale(TradeSymbol);
    lblCurrent->setText(CurrentPriceText);
    txtPrice->setText(CurrentPriceText);
    lblSymbol->setText(TradeSymbol);
    lblID->setText(QString::number(TradeBuyId));
    const int row = FindStock(TradeSymbol);
    // The name is shown only for a stock in the table with a non-empty name; otherwise the label
    // keeps "-".
    if (row != StockNotFound && !Stocks[size_t(row)].Name.isEmpty())
        lblName->setText(Stocks[size_t(row)].Name);
}

void frmPurchace::txtDate_Change()
{
    // An emptied date box gets today's date again at once.
    if (txtDate->text().isEmpty())
        txtDate->setText(TodayText());
}

void frmPurchace::txtComm_Change()
{
    // Setting "0" fires textChanged again, but "0" passes the test, so the handler stops there.
    if (txtComm->text().isEmpty() || !IsNumeric(txtComm->text()))
        txtComm->setText(QStringLiteral("0"));
}

void frmPurchace::txtPrice_Change()
{
    // An emptied or non-numeric price box goes back to CurrentPriceText.
    if (txtPrice->text().isEmpty() || !IsNumeric(txtPrice->text()))
        txtPrice->setText(CurrentPriceText);
}

void frmPurchace::txtShares_Change()
{
    const QString text = txtShares->text();
    // Resetting to "0" re-enters the handler, and 0 disables OK at the end.
    if (text.isEmpty() || !IsNumeric(text)) {
        txtShares->setText(QStringLiteral("0"));
        return;
    }
    const double shares = CDbl(text);
    // A sale cannot exceed TradeShares: with a limit of 60, typing 75 shows the message and puts
    // "60" back; that re-entry passes because 60 is not above 60, so OK is enabled.
    if (TradeMode == QLatin1String("Sell") && shares > TradeShares) {
        const QString limit = QString::number(TradeShares);
        MsgBox(this, QStringLiteral("You can not sell more then buying.\r\nPlease sell less then ") + limit +
                   QStringLiteral(" shares."),
               vbInformation, QStringLiteral("Sell Less Then ") + limit);
        txtShares->setText(limit);
        txtShares->setFocus();
        return;
    }
    cmdOK->setEnabled(shares > 0);
}

void frmPurchace::cmdOK_Click()
{
    // Set first, so that CheckedShares can clear it when the user must correct the count and the
    // dialog stays open.
    m_closing = true;
    // The boxes asked on the way may outlast the dialog if its owner goes away.
    QPointer<frmPurchace> self(this);
    if (TradeMode == QLatin1String("NewStock"))
        Buy();
    else if (TradeMode == QLatin1String("Sell"))
        Sell();
    else if (TradeMode == QLatin1String("Edit"))
        Edit();
    // The dialog is closed only when it still exists and no step asked it to stay open.
    if (self && m_closing)
        cmdCancel_Click();
}

void frmPurchace::cmdCancel_Click()
{
    // The dialog stays open when RollWindow(this, 25) returns false.
    if (!RollWindow(this, 25))
        return;
    done(QDialog::Rejected);
    // Lets pending events run once the dialog is done.
    DoEvents();
}

bool frmPurchace::CompleteBoxes(const QString &sharesDefault)
{
    // A date that is empty or not a date is replaced by today's date.
    if (txtDate->text().isEmpty() || !IsDateText(txtDate->text()))
        txtDate->setText(TodayText());
    // An empty share box is asked for, offering sharesDefault; an empty answer puts focus on the
    // box and records nothing.
    if (txtShares->text().isEmpty()) {
        txtShares->setText(InputBox(this, QStringLiteral("How many shares do you want to buy?"),
                                    QStringLiteral("Enter the number of shares to buy"), sharesDefault));
        if (txtShares->text().isEmpty()) {
            txtShares->setFocus();
            return false;
        }
    }
    // An empty price is asked for too, offering CurrentPriceText.
    if (txtPrice->text().isEmpty()) {
        txtPrice->setText(InputBox(this, QStringLiteral("What is purchase price?"), QStringLiteral("Enter shares price"),
                                   CurrentPriceText));
        if (txtPrice->text().isEmpty()) {
            txtPrice->setFocus();
            return false;
        }
    }
    // A missing commission counts as 0.
    if (txtComm->text().isEmpty())
        txtComm->setText(QStringLiteral("0"));
    return true;
}

// Returns 0 for any rejected count, which a valid count (at least 1) never is.
int frmPurchace::CheckedShares()
{
    const double shares = BoxNumber(txtShares);
    const double whole = RoundHalfAway(shares, 0);
    // Whole numbers from 1 to MaxShares pass; 2.5 rounds to 3, so it differs from itself rounded
    // and is refused, and so are 0 and 40000.
    if (shares == whole && whole >= 1 && whole <= MaxShares)
        return int(whole);
    MsgBox(this, QStringLiteral("The number of shares must be a whole number from 1 to 32,767."), vbInformation,
           QStringLiteral("Number of shares"));
    txtShares->setFocus();
    m_closing = false;  // let the user correct the number
    return 0;
}

namespace {

// Row for a new transaction, or NoFreeRow after telling the user the portfolio is full.
int RowForNewTransaction(QWidget *owner)
{
    // NoFreeRow is returned after the message, and the caller records nothing.
    const int row = NewTransactionRow();
    if (row == NoFreeRow)
        MsgBox(owner, QStringLiteral("The portfolio is full: it keeps at most 99 transactions.\r\n"
                              "Please delete a transaction before recording a new one."),
               vbInformation, QStringLiteral("Portfolio full"));
    return row;
}

} // namespace

// A purchase: one share is offered by default, and a new purchase ID and a gain of 0 are recorded.
void frmPurchace::Buy()
{
    if (!CompleteBoxes(QStringLiteral("1")))
        return;
    const int shares = CheckedShares();
    if (shares == 0)
        return;
    const int row = RowForNewTransaction(this);
    if (row == NoFreeRow)
        return;
    UpdatePortfolioRow(QStringLiteral("Buy"), TradeSymbol, shares, float(BoxNumber(txtComm)), txtDate->text(),
                       BoxNumber(txtPrice), CurrentPriceText, 0, NewPurchaseId(), row);
}

// A sale: the shares still held are offered by default, and the row records the gain against the
// purchase's price and TradeBuyId, linking the sale to it.
void frmPurchace::Sell()
{
    try {
        if (!CompleteBoxes(QString::number(TradeShares)))
            return;
        const int shares = CheckedShares();
        if (shares == 0)
            return;
        const int row = RowForNewTransaction(this);
        if (row == NoFreeRow)
            return;
        const double price = BoxNumber(txtPrice);
        const double commission = BoxNumber(txtComm);
        UpdatePortfolioRow(QStringLiteral("Sell"), TradeSymbol, shares, float(commission), txtDate->text(), price,
                           CurrentPriceText, SaleGain(shares, price, commission, TradeBuyPrice), TradeBuyId, row);
    } catch (const VbError &e) {
        // A VbError raised while recording is logged under "Stocks_Sell" and the sale is not
        // completed.
        LogError(e, QStringLiteral("Stocks_Sell"));
    }
}

// A correction rewrites row TradeEditIndex in place, so it needs no free row.
void frmPurchace::Edit()
{
    if (!CompleteBoxes(QStringLiteral("1")))
        return;
    const int shares = CheckedShares();
    if (shares == 0)
        return;
    const double price = BoxNumber(txtPrice);
    const double commission = BoxNumber(txtComm);
    // The gain is recomputed only for a row inside the table.
    if (TradeEditIndex >= 0 && TradeEditIndex < PortfolioRows) {
        TransactionRecord &t = Portfolio[size_t(TradeEditIndex)];
        if (t.Action == QLatin1String("Sell")) {
            // A corrected sale's gain follows its corrected figures.
            for (int buy : PurchaseRows(t.Symbol)) {
                if (Portfolio[size_t(buy)].ID != t.ID)
                    continue;
                // A price or commission of 0 or less falls back to the stored value: a price box
                // of 0 uses t.Price, so the gain keeps the recorded sale price.
                t.Gain = SaleGain(shares, price > 0 ? price : t.Price, commission > 0 ? commission : t.Commission,
                                  Portfolio[size_t(buy)].Price);
                break;
            }
        }
    }
    // "0" is a number not above 0: the row keeps its current price.
    UpdatePortfolioRow(QString(), TradeSymbol, shares, float(commission), txtDate->text(), price,
                       QStringLiteral("0"), 0, 0, TradeEditIndex);
}
