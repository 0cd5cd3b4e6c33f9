// Purchases, sales and corrections through the transaction dialog, read back from the file.
#include "StocksTestSupport.h"

#include "core/SharedState.h"
#include "platform/MsgBox.h"
#include "stocks/Stock.h"
#include "stocks/Trade.h"
#include "stocks/ui/LastPar.h"
#include "stocks/ui/TransactionCommands.h"
#include "platform/controls/FlexGrid.h"
#include "stocks/ui/frmPurchace.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TransactionDialogTest : public StocksTest
{
protected:
    // Base SetUp runs first, so ReadPortfolio reads from the fresh temporary folder. The single
    // IBM row supplies the current price that the dialog shows.
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        Stocks[0] = QuotedStock(QStringLiteral("IBM"));  // last sale 12.50
        StockCount = 1;
        ReadPortfolio();
    }
    // Shared state is cleared before the base restores BRIX_HOME, mirroring SetUp in reverse.
    void TearDown() override
    {
        ResetSharedState();
        StocksTest::TearDown();
    }

    // Fills the boxes and presses OK in the given mode; the portfolio is then read from disk.
    void Record(const QString &mode, const QString &shares, const QString &price, const QString &commission)
    {
        // The mode and symbol must be set before the dialog is built, because its constructor
        // already fills the date, price and shares from them.
        TradeMode = mode;
        TradeSymbol = QStringLiteral("IBM");
        frmPurchace dialog;
        if (mode == QLatin1String("Edit")) {
            dialog.txtDate->setText(QStringLiteral("3/4/2005"));
        }
        dialog.txtShares->setText(shares);
        dialog.txtPrice->setText(price);
        dialog.txtComm->setText(commission);
        // Pressing OK is what writes the row to the file.
        dialog.cmdOK->click();
        // Clearing the in-memory table first means the assertions see only what was read back from
        // disk.
        Portfolio.fill(TransactionRecord{});
        ReadPortfolio();
    }

    // The sale takes its cap, purchase price and ID from the chosen purchase row. The price is
    // used for the gain, and the ID links the sale to its purchase.
    void SellFromRow(int row, const QString &shares, const QString &price, const QString &commission)
    {
        TradeShares = qint16(SharesStillHeld(Portfolio[size_t(row)]));
        TradeBuyPrice = Portfolio[size_t(row)].Price;
        TradeBuyId = Portfolio[size_t(row)].ID;
        Record(QStringLiteral("Sell"), shares, price, commission);
    }

    // Built after the base's m_boxes, so, per the fixture's header rule, this script receives the
    // message boxes that the tests read.
    MsgBoxScript boxes;
};

TEST_F(TransactionDialogTest, PurchaseOpensWithTodayAndTheCurrentPrice)
{
    TradeMode = QStringLiteral("NewStock");
    TradeSymbol = QStringLiteral("IBM");
    frmPurchace dialog;
    EXPECT_EQ(dialog.txtDate->text(), TodayText());
    EXPECT_EQ(dialog.lblCurrent->text(), QStringLiteral("12.50"));
    EXPECT_EQ(dialog.txtPrice->text(), QStringLiteral("12.50"));
    EXPECT_EQ(dialog.txtShares->text(), QStringLiteral("0"));
    // OK stays disabled while the share count is 0.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtShares->setText(QStringLiteral("100"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    // Each entry is typed into a box, and the box must then read the corrected value. An empty or
    // non-numeric commission becomes "0", a bad price becomes the current 12.50, empty shares
    // become "0", and an empty date becomes today.
    const struct
    {
        QLineEdit *box;
        const char *typed;
        const char *after;
    } corrections[] = {{dialog.txtComm, "", "0"}, {dialog.txtComm, "x", "0"}, {dialog.txtPrice, "abc", "12.50"},
                       {dialog.txtPrice, "", "12.50"}, {dialog.txtShares, "", "0"}, {dialog.txtDate, "", ""}};
    for (const auto &c : corrections) {
        c.box->setText(QString::fromLatin1(c.typed));
        // Today's text is computed at run time, so the date entry's expected value is not kept in
        // the table.
        const QString expected = c.box == dialog.txtDate ? TodayText() : QString::fromLatin1(c.after);
        EXPECT_EQ(c.box->text(), expected) << c.box->objectName().toStdString() << " '" << c.typed << "'";
    }
}

TEST_F(TransactionDialogTest, BuyThenSellGoIntoTheNextRowsWithThePurchaseId)
{
    Record(QStringLiteral("NewStock"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("5"));
    // Fields in order: symbol, date, price 10, shares 100, commission 5, the current price
    // "12.50", action, gain 0, and ID 1. The first purchase lands in row 1 with ID 1.
    const TransactionRecord buy{QStringLiteral("IBM"), TodayText(), 10.0f, 100, 5.0f, QStringLiteral("12.50"),
                                QStringLiteral("Buy"), 0.0, 1};
    EXPECT_TRUE(Portfolio[1] == buy);

    // Row 1 gives a cap of 100 shares, a buy price of 10 and ID 1 for the sale.
    SellFromRow(1, QStringLiteral("40"), QStringLiteral("8"), QStringLiteral("5"));
    EXPECT_EQ(Portfolio[2].Action, QStringLiteral("Sell"));
    EXPECT_EQ(Portfolio[2].ID, 1);
    EXPECT_EQ(Portfolio[2].Shares, 40);
    EXPECT_EQ(Portfolio[2].Gain, -85.0);  // 40 x (8 - 10) - 5: a loss keeps its sign
    EXPECT_EQ(PortfolioCount, 2);
    // 100 bought minus 40 sold leaves 60.
    EXPECT_EQ(SharesStillHeld(Portfolio[1]), 60);
}

TEST_F(TransactionDialogTest, SaleCannotExceedTheSharesStillHeld)
{
    // With a cap of 100 shares, typing 150 raises one box and puts the text back to 100. Since 100
    // is above 0, OK stays enabled.
    TradeMode = QStringLiteral("Sell");
    TradeSymbol = QStringLiteral("IBM");
    TradeShares = 100;
    frmPurchace dialog;
    dialog.txtShares->setText(QStringLiteral("150"));
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("You can not sell more then buying.\r\nPlease sell less then 100 shares."));
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Sell Less Then 100"));
    EXPECT_EQ(dialog.txtShares->text(), QStringLiteral("100"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
}

TEST_F(TransactionDialogTest, ShareCountsOutsideTheRecordAreRefusedWithAMessage)
{
    // 40000 is above 32767, the largest qint16 (the type TradeShares is cast to), and 2.5 is not a
    // whole count.
    for (const char *shares : {"40000", "2.5"}) {
        SCOPED_TRACE(shares);
        TradeMode = QStringLiteral("NewStock");
        TradeSymbol = QStringLiteral("IBM");
        frmPurchace dialog;
        // Shown, so that isVisible below proves OK left the dialog open rather than testing a
        // dialog that was never visible.
        dialog.show();
        const auto before = boxes.Calls().size();
        dialog.txtShares->setText(QString::fromLatin1(shares));
        dialog.cmdOK->click();
        ASSERT_EQ(boxes.Calls().size(), before + 1);
        EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Number of shares"));
        EXPECT_TRUE(dialog.isVisible());  // the user can correct the number
        ReadPortfolio();
        EXPECT_EQ(PortfolioCount, 0);
    }
}

TEST_F(TransactionDialogTest, NewTransactionsNeverOverwriteAUsedRow)
{
    for (int i = 0; i < 3; ++i)
        Record(QStringLiteral("NewStock"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("0"));
    EXPECT_EQ(Portfolio[3].ID, 3);
    // The three purchases hold rows 1 to 3 with IDs 1 to 3. Emptying the symbol of row 1 marks it
    // for PurgePortfolio.
    Portfolio[1].Symbol.clear();  // delete the first
    PurgePortfolio();
    SavePortfolio();
    ReadPortfolio();
    // The new purchase reuses the freed row 1 but gets the next ID, 4, not an ID taken from its
    // row.
    Record(QStringLiteral("NewStock"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("0"));
    EXPECT_EQ(Portfolio[1].Shares, 7);
    EXPECT_EQ(Portfolio[1].ID, 4);  // IDs 2 and 3 stay with their purchases
    EXPECT_EQ(Portfolio[2].ID, 2);
    EXPECT_EQ(Portfolio[3].ID, 3);

    // Filling rows 1 to 99 leaves no free row. The next purchase is then refused with a box, and
    // the file bytes stay the same.
    for (int row = 1; row <= 99; ++row)
        Portfolio[size_t(row)] = Portfolio[1];
    SavePortfolio();
    const QByteArray full = FileBytes(QStringLiteral("Portfolio.dat"));
    Record(QStringLiteral("NewStock"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("0"));
    EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Portfolio full"));
    EXPECT_EQ(FileBytes(QStringLiteral("Portfolio.dat")), full);
}

TEST_F(TransactionDialogTest, CorrectionKeepsActionIdAndPriceAndRecomputesASaleGain)
{
    Record(QStringLiteral("NewStock"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("5"));
    SellFromRow(1, QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("5"));
    // 40 x (12 - 10) - 5 = 75.
    ASSERT_EQ(Portfolio[2].Gain, 75.0);

    TradeEditIndex = 1;
    Record(QStringLiteral("Edit"), QStringLiteral("120"), QStringLiteral("9.5"), QStringLiteral("0"));
    // The corrected purchase takes the new date, shares and price. It keeps its commission of 5
    // although 0 was typed, and it keeps its action and ID.
    const TransactionRecord edited{QStringLiteral("IBM"), QStringLiteral("3/4/2005"), 9.5f, 120, 5.0f,
                                   QStringLiteral("12.50"), QStringLiteral("Buy"), 0.0, 1};
    EXPECT_TRUE(Portfolio[1] == edited);

    // The sale's gain is recomputed against the corrected purchase price of 9.5, and the sale
    // keeps its own commission of 5.
    TradeEditIndex = 2;
    Record(QStringLiteral("Edit"), QStringLiteral("50"), QStringLiteral("9"), QStringLiteral("0"));
    EXPECT_EQ(Portfolio[2].Shares, 50);
    EXPECT_EQ(Portfolio[2].Action, QStringLiteral("Sell"));
    EXPECT_EQ(Portfolio[2].Gain, -30.0);  // 50 x (9 - 9.5) - 5
}

TEST_F(TransactionDialogTest, SheetCommandsEditSellAndDeleteOneTransaction)
{
    Record(QStringLiteral("NewStock"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("5"));
    Record(QStringLiteral("NewStock"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("0"));

    QString shownShares;
    // Armed before EditTransaction, because that call blocks inside the dialog's exec() until OK
    // is pressed.
    OnNextModal([&](QDialog *d) {
        auto *dialog = qobject_cast<frmPurchace *>(d);
        shownShares = dialog->txtShares->text();
        dialog->txtShares->setText(QStringLiteral("80"));
        dialog->cmdOK->click();
    });
    EditTransaction(1);
    EXPECT_EQ(shownShares, QStringLiteral("100"));
    Portfolio.fill(TransactionRecord{});
    ReadPortfolio();
    EXPECT_EQ(Portfolio[1].Shares, 80);
    // Only the share count was changed in the dialog; price and commission are read back as they
    // were.
    EXPECT_EQ(Portfolio[1].Price, 10.0f);
    EXPECT_EQ(Portfolio[1].Commission, 5.0f);

    // Two purchases: the sale goes through the picker, where the second one is taken.
    OnNextModal([&](QDialog *d) {
        auto *picker = qobject_cast<LastPar *>(d);
        ASSERT_NE(picker, nullptr);
        // Row 3 of the picker's grid stands for the second purchase (50 shares at 20).
        picker->fg->setRow(3);
        picker->fg_Click();
        // Armed before the picker's OK, because that click opens the sale dialog modally and does
        // not return until it closes.
        OnNextModal([&](QDialog *s) {
            auto *dialog = qobject_cast<frmPurchace *>(s);
            shownShares = dialog->txtShares->text();
            dialog->txtPrice->setText(QStringLiteral("25"));
            dialog->cmdOK->click();
        });
        picker->cmdOK->click();
    });
    SellFromSheetRow({.symbol = QStringLiteral("IBM"), .shares = QStringLiteral("50"), .commission = QStringLiteral("0.00"),
                      .currentPrice = QStringLiteral("12.50")});
    EXPECT_EQ(shownShares, QStringLiteral("50"));
    Portfolio.fill(TransactionRecord{});
    ReadPortfolio();
    EXPECT_EQ(Portfolio[3].ID, 2);
    // The sale goes into row 3 with the second purchase's ID 2. The gain is 50 x (25 - 20) - 0 =
    // 250.
    EXPECT_EQ(Portfolio[3].Gain, 250.0);

    // Deleting row 1 empties it in place. The later rows keep their positions and IDs, so the
    // count drops to 2.
    DeleteTransaction(1);
    Portfolio.fill(TransactionRecord{});
    ReadPortfolio();
    EXPECT_TRUE(Portfolio[1] == TransactionRecord{});
    EXPECT_EQ(Portfolio[2].ID, 2);
    EXPECT_EQ(Portfolio[3].ID, 2);
    EXPECT_EQ(PortfolioCount, 2);
}
