// The stock context menu: its enabling rule and its commands on the selected stock.
#include "StocksFakeHost.h"
#include "StocksTestSupport.h"
#include "UserInput.h"

#include "core/SharedState.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/frmPurchace.h"
#include "stocks/ui/LastPar.h"
#include "stocks/ui/StockMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Builds a "Buy" record with the given symbol, share count and ID, and every other field fixed, so
// purchases in these tests differ only in those three.
TransactionRecord Buy(const char *symbol, int shares, int id)
{
    return {QString::fromLatin1(symbol), QStringLiteral("1/2/2003"), 10.0f, qint16(shares), 0.0f,
            QStringLiteral("12"), QStringLiteral("Buy"), 0.0, qint16(id)};
}

// Same record marked "Sell"; its ID names the purchase it draws shares from, as the sell tests
// show.
TransactionRecord Sale(const char *symbol, int shares, int id)
{
    TransactionRecord t = Buy(symbol, shares, id);
    t.Action = QStringLiteral("Sell");
    return t;
}

} // namespace

// Each test starts with AAA, IBM and T2 in rows 0–2, saved so a later ReadStocks finds them, and
// with IBM selected.
class StockMenuTest : public StocksTest
{
protected:
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        ResetStocksHooks();
        for (const char *s : {"AAA", "IBM", "T2"})
            Stocks[size_t(StockCount++)] = QuotedStock(QString::fromLatin1(s));
        SaveStocks();
        CurrentSymbol = QStringLiteral("IBM");
    }
    void TearDown() override
    {
        // Resets hooks and shared state again so handlers a test installs cannot leak into the
        // next one.
        ResetStocksHooks();
        ResetSharedState();
        StocksTest::TearDown();
    }

    StocksFakeHost host;
    StockMenu menu;
    // Records each message box call and hands out queued answers.
    MsgBoxScript boxes;
};

TEST_F(StockMenuTest, SellIsEnabledWhileAPurchaseStillHoldsShares)
{
    // Sell (3) and Split (4) follow one rule: enabled only while some IBM purchase still holds
    // shares. A purchase far down in row 99 counts; a full sale of 10 against 10 disables, a
    // partial one of 4 does not.
    const struct
    {
        const char *what;
        std::vector<std::pair<int, TransactionRecord>> rows;
        bool enabled;
    } cases[] = {
        {"no purchase", {}, false},
        {"another stock's purchase", {{1, Buy("AAA", 10, 1)}}, false},
        {"a purchase in row 99", {{99, Buy("IBM", 10, 1)}}, true},
        {"sold out", {{1, Buy("IBM", 10, 1)}, {2, Sale("IBM", 10, 1)}}, false},
        {"partly sold", {{1, Buy("IBM", 10, 1)}, {2, Sale("IBM", 4, 1)}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The portfolio is cleared per case so rows from an earlier case cannot change the result.
        Portfolio.fill(TransactionRecord{});
        for (const auto &[row, t] : c.rows)
            Portfolio[size_t(row)] = t;
        // The enabling is recomputed here, when the menu opens, not when an item is clicked.
        menu.mnuTrees_Click();
        EXPECT_EQ(menu.mnuTree[3]->isEnabled(), c.enabled);
        EXPECT_EQ(menu.mnuTree[4]->isEnabled(), c.enabled);
    }
}

TEST_F(StockMenuTest, BuyNeedsASelectedStock)
{
    CurrentSymbol.clear();
    // With no symbol selected, Buy only shows the message box and opens no dialog.
    menu.mnuTree_Click(2);
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Select some stock first.."));
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("UnSelected Stock"));

    CurrentSymbol = QStringLiteral("IBM");
    QString caption;
    // The handler runs when the next modal dialog opens, types 5 shares and confirms. The purchase
    // is then read back from disk and found in row 1.
    OnNextModal([&](QDialog *d) {
        caption = d->windowTitle();
        auto *dialog = qobject_cast<frmPurchace *>(d);
        dialog->txtShares->setText(QStringLiteral("5"));
        dialog->cmdOK->click();
    });
    menu.mnuTree_Click(2);
    EXPECT_EQ(caption, QStringLiteral("Parchase Share"));
    ReadPortfolio();
    EXPECT_EQ(Portfolio[1].Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(Portfolio[1].Shares, 5);
}

// 100 bought and 30 sold leaves 70. With a single purchase holding shares the picker is skipped
// and the sale dialog opens prefilled with 70.
TEST_F(StockMenuTest, SellOfOnePurchaseOpensTheSaleDialogWithItsShares)
{
    Portfolio[1] = Buy("IBM", 100, 1);
    Portfolio[2] = Sale("IBM", 30, 1);
    SavePortfolio();
    QString caption, shares, dateLabel;
    OnNextModal([&](QDialog *d) {
        auto *dialog = qobject_cast<frmPurchace *>(d);
        caption = dialog->windowTitle();
        shares = dialog->txtShares->text();
        dateLabel = dialog->lbl[0]->text();
        dialog->cmdOK->click();
    });
    menu.mnuTree_Click(3);
    EXPECT_EQ(caption, QStringLiteral("Sell Share"));
    EXPECT_EQ(shares, QStringLiteral("70"));
    EXPECT_EQ(dateLabel, QStringLiteral("Sell Date:"));
    // The sale lands in row 3, after the two saved rows, with ID 1 tying it to the purchase.
    ReadPortfolio();
    EXPECT_EQ(Portfolio[3].Action, QStringLiteral("Sell"));
    EXPECT_EQ(Portfolio[3].Shares, 70);
    EXPECT_EQ(Portfolio[3].ID, 1);
}

TEST_F(StockMenuTest, SellOfSeveralPurchasesGoesThroughThePicker)
{
    // IDs 4, 9 and 30 hold shares, while 20 is sold out and must not be listed.
    Portfolio[4] = Buy("IBM", 10, 4);
    Portfolio[9] = Buy("IBM", 20, 9);
    Portfolio[20] = Buy("IBM", 30, 20);
    Portfolio[21] = Sale("IBM", 30, 20);  // sold out: not offered
    Portfolio[30] = Buy("IBM", 0, 30);
    Portfolio[30].Price = 0.0f;
    Portfolio[30].Shares = 5;  // bought at no cost: still sellable
    SavePortfolio();

    QStringList listed;
    bool nextIsSale = false;
    OnNextModal([&](QDialog *d) {
        auto *picker = qobject_cast<LastPar *>(d);
        ASSERT_NE(picker, nullptr);
        // Listed rows start at row 2, below the header and the spacer row; column 3 holds the ID
        // and column 1 the shares, giving "4:10".
        for (int r = 2; r < picker->fg->Rows(); ++r)
            listed << picker->fg->TextMatrix(r, 3) + QLatin1Char(':') + picker->fg->TextMatrix(r, 1);
        picker->fg->setRow(0);  // the header row takes nothing
        picker->fg_Click();
        EXPECT_FALSE(picker->PurchaseTaken());
        // Row 4 is the third listed row, purchase ID 30.
        picker->fg->setRow(4);  // the purchase priced 0
        picker->fg_Click();
        picker->fg->setRow(0);
        picker->fg_Click();  // a later header click keeps the purchase taken
        EXPECT_TRUE(picker->PurchaseTaken());
        // Registered before Ok is clicked so that it catches the sale dialog the picker opens.
        OnNextModal([&](QDialog *s) {
            auto *sale = qobject_cast<frmPurchace *>(s);
            nextIsSale = sale && sale->windowTitle() == QLatin1String("Sell Share");
            sale->txtShares->setText(QStringLiteral("5"));
            sale->txtPrice->setText(QStringLiteral("2"));
            sale->cmdOK->click();
        });
        picker->cmdOK->click();
    });
    menu.mnuTree_Click(3);
    EXPECT_EQ(listed, (QStringList{"4:10", "9:20", "30:5"}));
    EXPECT_TRUE(nextIsSale);
    ReadPortfolio();
    // Selling 5 at 2 against a purchase at 0 gives a gain of (2 − 0) × 5 = 10. The sale goes into
    // row 1, which was empty.
    EXPECT_EQ(Portfolio[1].Action, QStringLiteral("Sell"));
    EXPECT_EQ(Portfolio[1].ID, 30);
    EXPECT_EQ(Portfolio[1].Gain, 10.0);
}

// The picker answered by keys alone, as a user without a mouse does: the current row's
// purchase is the one sold, the first purchase at opening; the arrow keys move on from it and
// stop there rather than on the hidden spacer row above it. Ok clicked without a row
// clicked sells the current one too. Real keys, through the window.
TEST_F(StockMenuTest, PickerSellsTheCurrentRowsPurchaseByKeys)
{
    Portfolio[1] = Buy("IBM", 10, 1);
    Portfolio[2] = Buy("IBM", 20, 2);
    Portfolio[3] = Buy("IBM", 30, 3);
    SavePortfolio();
    const struct
    {
        const char *what;
        QList<Qt::Key> keys;    // then Enter; none: Ok clicked
        int sold;               // the purchase's ID
        const char *shares;
    } cases[] = {
        {"Enter", {Qt::Key_Return}, 1, "10"},
        {"Down, Enter", {Qt::Key_Down, Qt::Key_Enter}, 2, "20"},
        {"Down twice, Up, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, 2, "20"},
        {"Up above the first, Down, Enter", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}, 2, "20"},
        {"Page Down, Enter", {Qt::Key_PageDown, Qt::Key_Return}, 3, "30"},
        {"Ok clicked", {}, 1, "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so a value left by the previous case cannot pass as this case's sale.
        TradeBuyId = 0;
        int sold = -1;
        QString shares;
        bool gridFocused = false;
        OnNextModal([&](QDialog *d) {
            auto *picker = qobject_cast<LastPar *>(d);
            ASSERT_NE(picker, nullptr);
            // The keys go where a user's go: to the focus, the grid once the picker is active.
            gridFocused = QTest::qWaitFor([picker] { return QApplication::focusWidget() == picker->fg; }, 5000);
            OnNextModal([&](QDialog *s) {
                auto *sale = qobject_cast<frmPurchace *>(s);
                if (sale && sale->windowTitle() == QLatin1String("Sell Share")) {
                    sold = TradeBuyId;
                    shares = sale->txtShares->text();
                }
                // Every sale dialog is rejected, so nothing is written and the portfolio still
                // holds its three purchases at the end.
                s->reject();
            });
            if (c.keys.isEmpty())
                picker->cmdOK->click();
            for (const Qt::Key key : c.keys)
                QTest::keyClick(picker->windowHandle(), key);
            // If the keys did not close the picker, it is rejected so the modal loop returns and
            // the test goes on.
            if (picker->isVisible())
                picker->reject();
        });
        menu.mnuTree_Click(3);
        EXPECT_TRUE(gridFocused);
        EXPECT_EQ(sold, c.sold);
        EXPECT_EQ(shares, QLatin1String(c.shares));
    }
    ReadPortfolio();
    EXPECT_EQ(PortfolioCount, 3);
}

// Esc is the picker's Cancel and Enter its Ok, also with the focus in the purchase grid (a
// grid takes the keys it is given). Real keys, through the window.
TEST_F(StockMenuTest, PickerTakesEscAsCancelAndEnterAsOk)
{
    Portfolio[1] = Buy("IBM", 10, 1);
    Portfolio[2] = Buy("IBM", 20, 2);
    SavePortfolio();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        int sales = 0;
        bool closedByKey = false;
        OnNextModal([&](QDialog *d) {
            auto *picker = qobject_cast<LastPar *>(d);
            ASSERT_NE(picker, nullptr);
            // Row 2 is the first purchase; the grid gets focus so the key arrives while the grid
            // holds it.
            picker->fg->setRow(2);
            picker->fg_Click();
            picker->fg->setFocus();
            // The sale handler is only armed for Ok keys; with Esc any sale dialog would stay open
            // and count nothing.
            if (key != Qt::Key_Escape)
                OnNextModal([&](QDialog *s) {
                    if (qobject_cast<frmPurchace *>(s) && s->windowTitle() == QLatin1String("Sell Share"))
                        ++sales;
                    s->reject();
                });
            QTest::keyClick(picker->windowHandle(), key);
            closedByKey = !picker->isVisible();
            if (!closedByKey)
                picker->reject();
        });
        menu.mnuTree_Click(3);
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(sales, key == Qt::Key_Escape ? 0 : 1);
    }
}

// Tab leaves the purchase grid for Cancel and Ok and comes back round, Shift+Tab the other
// way, as real keys through the window; Tab to Ok and Space then sells the purchase taken.
TEST_F(StockMenuTest, TabReachesThePickersButtonsFromItsGrid)
{
    Portfolio[1] = Buy("IBM", 10, 1);
    Portfolio[2] = Buy("IBM", 20, 2);
    SavePortfolio();
    QStringList focusSeen;
    int sold = -1;
    OnNextModal([&](QDialog *d) {
        auto *picker = qobject_cast<LastPar *>(d);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([picker] { return QApplication::focusWidget() == picker->fg; }, 5000));
        // Down makes purchase 2 the current one, which the final Space on Ok sells.
        QTest::keyClick(picker->windowHandle(), Qt::Key_Down);
        const auto tab = [picker, &focusSeen](Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(picker->windowHandle(), Qt::Key_Tab, modifiers);
            focusSeen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"));
        };
        // Three Tabs go Cancel, Ok, grid; three Shift+Tabs go Ok, Cancel, grid. One more Shift+Tab
        // lands on Ok.
        for (int i = 0; i < 3; ++i)
            tab(Qt::NoModifier);
        for (int i = 0; i < 3; ++i)
            tab(Qt::ShiftModifier);
        tab(Qt::ShiftModifier);
        OnNextModal([&](QDialog *s) {
            if (qobject_cast<frmPurchace *>(s) && s->windowTitle() == QLatin1String("Sell Share"))
                sold = TradeBuyId;
            s->reject();
        });
        QTest::keyClick(picker->windowHandle(), Qt::Key_Space);
        if (picker->isVisible())
            picker->reject();
    });
    menu.mnuTree_Click(3);
    EXPECT_EQ(focusSeen, (QStringList{QStringLiteral("cmdCancel"), QStringLiteral("cmdOK"), QStringLiteral("fg"),
                                      QStringLiteral("cmdOK"), QStringLiteral("cmdCancel"), QStringLiteral("fg"),
                                      QStringLiteral("cmdOK")}));
    EXPECT_EQ(sold, 2);
}

// Two clicks on Ok 0 ms apart: the second comes while the first yields, and is refused, so
// one sale dialog opens.
TEST_F(StockMenuTest, TwoClicksOnThePickersOkOpenOneSaleDialog)
{
    Portfolio[1] = Buy("IBM", 10, 1);
    Portfolio[2] = Buy("IBM", 20, 2);
    SavePortfolio();
    int sales = 0;
    // Polls every 5 ms for an open sale dialog, counts it once via a property and rejects it, so a
    // second dialog would add a second count.
    QTimer saleCloser;
    QObject::connect(&saleCloser, &QTimer::timeout, [&] {
        auto *sale = qobject_cast<frmPurchace *>(QApplication::activeModalWidget());
        if (!sale || sale->property("counted").toBool())
            return;
        sale->setProperty("counted", true);
        ++sales;
        sale->reject();
    });
    saleCloser.start(5);
    OnNextModal([](QDialog *d) {
        auto *picker = qobject_cast<LastPar *>(d);
        ASSERT_NE(picker, nullptr);
        picker->fg->setRow(2);
        picker->fg_Click();
        PostClick(picker->cmdOK);
        PostClick(picker->cmdOK);
    });
    menu.mnuTree_Click(3);
    // Stopped so the timer cannot act during later tests.
    saleCloser.stop();
    EXPECT_EQ(sales, 1);
}

TEST_F(StockMenuTest, DeleteRemovesTheStockAndClosesTheGap)
{
    int trees = 0, rebuilt = 0;
    Hooks().InitTree = [&] { ++trees; };
    Hooks().RebuildCurrentPrices = [&] { ++rebuilt; };
    // With the view set to "Current", deleting is expected to call RebuildCurrentPrices once as
    // well as InitTree.
    CurrentView = QStringLiteral("Current");
    const StockRecord t2 = Stocks[2];

    // Answering No leaves IBM in row 1 and calls neither hook.
    boxes.QueueAnswer(vbNo);
    menu.mnuTree_Click(6);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Do you want to remove IBM Corp (IBM)?"));
    EXPECT_EQ(Stocks[1].Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(trees, 0);

    boxes.QueueAnswer(vbYes);
    menu.mnuTree_Click(6);
    EXPECT_EQ(StockCount, 2);
    EXPECT_TRUE(Stocks[1] == t2);
    EXPECT_TRUE(Stocks[2] == StockRecord{});
    EXPECT_EQ(trees, 1);
    EXPECT_EQ(rebuilt, 1);
    // Memory is wiped before ReadStocks, so T2 in row 1 proves the packed table was saved.
    Stocks.fill(StockRecord{});
    ReadStocks();
    EXPECT_EQ(Stocks[1].Symbol, QStringLiteral("T2"));
}

TEST_F(StockMenuTest, EmptyCacheDeletesOnlyTheStocksOwnFiles)
{
    const QString folder = JoinPath(AppPath(), QStringLiteral("Cache/DataSheet"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the files of stock "A" with the ".Sh" form, "A_ABS.Sh" and "A_P.Sh", are to go.
    // "AA_ABS.Sh" belongs to a stock sharing the prefix and "A.txt" is another kind, so both stay.
    for (const char *name : {"A_ABS.Sh", "A_P.Sh", "AA_ABS.Sh", "A.txt"}) {
        QFile f(JoinPath(folder, QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CurrentSymbol = QStringLiteral("A");
    boxes.QueueAnswer(vbNo);
    menu.mnuTree_Click(7);
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("A_ABS.Sh"))));
    // The question asks Yes/No with a warning icon and No as the default button.
    EXPECT_EQ(boxes.Calls()[0].buttons, vbYesNo + vbExclamation + vbDefaultButton2);

    boxes.QueueAnswer(vbYes);
    menu.mnuTree_Click(7);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"A.txt", "AA_ABS.Sh"}));
}

TEST_F(StockMenuTest, UpdateAndPropertiesReachTheMainWindow)
{
    // Update sets SelectedStockOnly to -1 and forwards one update click to the host.
    menu.mnuTree_Click(9);
    EXPECT_EQ(host.SelectedStockOnly, -1);
    EXPECT_EQ(host.updateClicks, 1);

    QList<int> opened;
    Hooks().StripDblClick = [&](int line) { opened << line; };
    menu.mnuTree_Click(11);
    EXPECT_TRUE(opened.isEmpty());
    host.stripSymbols[3] = QStringLiteral("IBM");
    menu.mnuTree_Click(11);
    EXPECT_EQ(opened, QList<int>{3});

    menu.mnuTree_Click(4);  // "S&plit" has no command
    EXPECT_TRUE(boxes.Calls().isEmpty());
}
