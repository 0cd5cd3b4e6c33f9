// Writing, purging and clearing transaction rows, and what is left of a purchase after its sales.
#include "StocksTestSupport.h"

#include "stocks/Stock.h"

namespace {

// A fixed purchase row used both as each test's starting data and as the expected result. Its
// fields, in record order, are symbol, date, price 10, 100 shares, commission 9.95, current price
// text "11.00", action "Buy", gain 5 and ID 3.
TransactionRecord Stored()
{
    return {QStringLiteral("IBM"), QStringLiteral("01/02/03"), 10.0f, 100, 9.95f, QStringLiteral("11.00"),
            QStringLiteral("Buy"), 5.0, 3};
}

} // namespace

// A field is overwritten only when its argument is given. An empty string, a zero or a negative
// number leaves the stored value in place. The current price is the exception: it is text, so an
// empty one is stored, while "0" and "-1.5" are kept out. The arguments run action, symbol,
// shares, commission, date, price, current price, gain, ID, then the table row.
TEST_F(StocksTest, UpdatePortfolioRowKeepsFieldsThatAreNotGiven)
{
    struct Case
    {
        const char *what;
        QString action, symbol;
        int shares;
        float commission;
        QString date;
        double price;
        QString current;
        double gain;
        int id;
        TransactionRecord expected;
    };
    // Only the symbol and the text price are non-empty, so these are the only two fields that
    // change.
    TransactionRecord symbolOnly = Stored();
    symbolOnly.Symbol = QStringLiteral("T");
    symbolOnly.CurrentPrice = QStringLiteral("n/a");
    TransactionRecord emptyCurrent = Stored();
    emptyCurrent.CurrentPrice.clear();
    TransactionRecord everything{QStringLiteral("T"), QStringLiteral("d2"), 2.5f, 7, 1.0f, QStringLiteral("3.00"),
                                 QStringLiteral("Sell"), 12.0, 9};
    // A negative gain is written as given, even though negative shares, commission, price and ID
    // are ignored.
    TransactionRecord losingSale = Stored();
    losingSale.Gain = -42.5;
    const Case cases[] = {
        {"nothing given but a text price", {}, QStringLiteral("T"), 0, 0.0f, {}, 0.0, QStringLiteral("n/a"), 0.0, 0, symbolOnly},
        {"negative numbers keep", {}, {}, -5, -1.0f, {}, -3.0, QStringLiteral("0"), 0.0, -2, Stored()},
        {"negative current price keeps", {}, {}, 0, 0.0f, {}, 0.0, QStringLiteral("-1.5"), 0.0, 0, Stored()},
        {"empty current price is stored", {}, {}, 0, 0.0f, {}, 0.0, QString(), 0.0, 0, emptyCurrent},
        {"every field", QStringLiteral("Sell"), QStringLiteral("T"), 7, 1.0f, QStringLiteral("d2"), 2.5,
         QStringLiteral("3.00"), 12.0, 9, everything},
        {"a losing sale keeps its sign", {}, {}, 0, 0.0f, {}, 0.0, QStringLiteral("11.00"), -42.5, 0, losingSale},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Portfolio.fill(TransactionRecord{});
        Portfolio[4] = Stored();
        UpdatePortfolioRow(c.action, c.symbol, c.shares, c.commission, c.date, c.price, c.current, c.gain,
                           c.id, 4);
        EXPECT_TRUE(Portfolio[4] == c.expected);
        EXPECT_EQ(PortfolioCount, 1);  // saved and read back
    }
}

// Rows 101 and -1 lie past the ends of the table. Neither call writes a row, yet both still save,
// so row 1 comes back intact from the file.
TEST_F(StocksTest, UpdatePortfolioRowOutsideTheTableStillSavesAndReads)
{
    Portfolio[1] = Stored();
    UpdatePortfolioRow(QStringLiteral("Buy"), QStringLiteral("T"), 1, 0, {}, 1, {}, 0, 1, 101);
    UpdatePortfolioRow(QStringLiteral("Buy"), QStringLiteral("T"), 1, 0, {}, 1, {}, 0, 1, -1);
    EXPECT_EQ(PortfolioCount, 1);
    Portfolio.fill(TransactionRecord{});
    ReadPortfolio();
    EXPECT_TRUE(Portfolio[1] == Stored());
}

// Purging clears rows whose symbol was emptied and also clears row 100, even though its symbol is
// set. It does not close the gaps: each kept row stays at its index, which the ID loop checks.
TEST_F(StocksTest, PurgePortfolioKeepsUsedRowsInPlace)
{
    for (int row = 1; row <= 7; ++row) {
        Portfolio[size_t(row)] = Stored();
        Portfolio[size_t(row)].ID = qint16(row);
    }
    Portfolio[5].Symbol.clear();  // a deleted transaction leaves its other fields behind
    Portfolio[100] = Stored();
    PurgePortfolio();
    EXPECT_TRUE(Portfolio[5] == TransactionRecord{});
    EXPECT_TRUE(Portfolio[100] == TransactionRecord{});
    for (int row : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(Portfolio[size_t(row)].ID, row);
    SavePortfolio();
    ReadPortfolio();
    EXPECT_EQ(PortfolioCount, 6);
}

// Clearing overwrites the file with 2828 zero bytes rather than leaving it empty.
TEST_F(StocksTest, ClearPortfolioEmptiesTheTableAndTheFile)
{
    Portfolio[1] = Stored();
    SavePortfolio();
    ReadPortfolio();
    ClearPortfolio();
    EXPECT_EQ(PortfolioCount, 0);
    EXPECT_EQ(FileBytes(QStringLiteral("Portfolio.dat")), QByteArray(2828, '\0'));
}

// FindSellTransaction(3, 100) adds up the shares of Sell rows carrying purchase ID 3 and returns
// what is left of the 100 shares. It gives 0 when no matching sale exists and FullySold once the
// sales reach or pass 100. For example, 100 - 40 - 25 = 35.
TEST_F(StocksTest, FindSellTransactionGivesTheSharesStillHeld)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<int, int>> sales;  // (id, shares)
        int result;
    } cases[] = {
        {"no sale", {}, 0},
        {"a sale of another purchase", {{4, 100}}, 0},
        {"partly sold", {{3, 40}}, 60},
        {"two partial sales add up", {{3, 40}, {3, 25}}, 35},
        {"sold out", {{3, 100}}, FullySold},
        {"oversold", {{3, 60}, {3, 60}}, FullySold},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Portfolio.fill(TransactionRecord{});
        Portfolio[1] = Stored();
        int row = 2;
        // The sales go from row 2 on, after the purchase in row 1. Each one points at the purchase
        // it sells from through its ID.
        for (auto [id, shares] : c.sales)
            Portfolio[size_t(row++)] = {QStringLiteral("IBM"), QStringLiteral("d"), 12.0f, qint16(shares), 0.0f,
                                        QString(), QStringLiteral("Sell"), 1.0, qint16(id)};
        EXPECT_EQ(FindSellTransaction(3, 100), c.result);
    }
}
