// Lookups by symbol and the row operations on the current set.
#include "StocksTestSupport.h"

#include "stocks/Stock.h"

namespace {

// Writes the symbols into rows 0, 1, … in the order given and sets StockCount to how many were
// written; rows past the last are not touched.
void FillSet(std::initializer_list<const char *> symbols)
{
    int row = 0;
    for (const char *s : symbols)
        Stocks[size_t(row++)] = QuotedStock(QString::fromLatin1(s));
    StockCount = row;
}

} // namespace

// The expected line is nineteen fields joined by ';', with Name and Volume taken from the row as
// changed here and the rest as QuotedStock fills them.
TEST_F(StocksTest, GetStockLineJoinsTheNineteenQuoteTextsAndSetsFoundIndex)
{
    FillSet({"AA", "IBM"});
    Stocks[1].Name = QStringLiteral("Intl");
    Stocks[1].Volume = QStringLiteral("9");
    EXPECT_EQ(GetStockLine(QStringLiteral("IBM")),
              QStringLiteral("Intl;+0.15;+1.2%;9;12.75;12.10;12.45;12.55;100;12.20;12.35;20.00;9.00;0.82;"
                             "15.3;0.40;NYSE;Tools;4:00PM"));
    EXPECT_EQ(FoundIndex, 1);

    const struct
    {
        const char *symbol;
        bool found;
    } misses[] = {{"ibm", false}, {"", false}, {"IB", false}, {"AA", true}};
    // Presetting FoundIndex to 1 makes a miss that leaves it alone distinguishable from a reset;
    // only the "AA" hit moves it, to 0.
    FoundIndex = 1;
    for (const auto &m : misses) {
        SCOPED_TRACE(m.symbol);
        const QString line = GetStockLine(QString::fromLatin1(m.symbol));
        EXPECT_EQ(line.isEmpty(), !m.found);
        EXPECT_EQ(FoundIndex, m.found ? 0 : 1);
    }
}

TEST_F(StocksTest, LookupsFindTheLastRowOfAFullSet)
{
    for (int i = 0; i < StockRows; ++i)
        Stocks[size_t(i)] = QuotedStock(QStringLiteral("S%1").arg(i));
    Stocks[200].Recommendation = 4.5f;
    // Count 201 makes row 200 the last counted row, so each lookup must include the final row in
    // its search rather than stop one short.
    StockCount = 201;
    EXPECT_FALSE(GetStockLine(QStringLiteral("S200")).isEmpty());
    EXPECT_EQ(FoundIndex, 200);
    EXPECT_EQ(FindStock(QStringLiteral("S200")), 200);
    EXPECT_EQ(GetRecommendation(QStringLiteral("S200")), 4.5f);
    EXPECT_FALSE(GetLastSale(QStringLiteral("S200")).isEmpty());
    EXPECT_EQ(FindStock(QStringLiteral("NONE")), StockNotFound);
}

// Row 0 is a real hit and must not be confused with StockNotFound.
TEST_F(StocksTest, FindStockTellsRowZeroFromNotFound)
{
    FillSet({"IBM", "T"});
    const struct
    {
        const char *symbol;
        int row;
    } cases[] = {{"IBM", 0}, {"T", 1}, {"ibm", StockNotFound}, {"", StockNotFound}, {"XYZ", StockNotFound}};
    for (const auto &c : cases)
        EXPECT_EQ(FindStock(QString::fromLatin1(c.symbol)), c.row) << c.symbol;
    // For a missing symbol, the recommendation comes back as 0 and the last sale as a null string.
    EXPECT_EQ(GetRecommendation(QStringLiteral("XYZ")), 0.0f);
    EXPECT_EQ(GetLastSale(QStringLiteral("XYZ")), QString());
}

// "1/2" becomes "0.50" with two decimals, an empty price becomes "0", and a decimal price passes
// through unchanged.
TEST_F(StocksTest, GetLastSaleConvertsFractionPrices)
{
    FillSet({"A", "B", "C"});
    Stocks[0].LastSale = QStringLiteral("1/2");
    Stocks[1].LastSale = QString();
    Stocks[2].LastSale = QStringLiteral("12.5");
    EXPECT_EQ(GetLastSale(QStringLiteral("A")), QStringLiteral("0.50"));
    EXPECT_EQ(GetLastSale(QStringLiteral("B")), QStringLiteral("0"));
    EXPECT_EQ(GetLastSale(QStringLiteral("C")), QStringLiteral("12.5"));
}

TEST_F(StocksTest, PackStocksMovesUsedRowsUpWithEveryField)
{
    FillSet({"A", "B", "C"});
    Stocks[1].Bid = QStringLiteral("7.77");
    // The copies are taken before row 0 is cleared, so the whole-record comparisons also check the
    // Bid set just above.
    const StockRecord b = Stocks[1], c = Stocks[2];
    ClearStock(0);
    PackStocks();
    EXPECT_TRUE(Stocks[0] == b);
    EXPECT_TRUE(Stocks[1] == c);
    EXPECT_TRUE(Stocks[2] == StockRecord{});
    EXPECT_EQ(StockCount, 3);  // only a read recomputes it
}

TEST_F(StocksTest, ResetQuoteBlanksTheQuoteButKeepsSymbolAndAlerts)
{
    FillSet({"IBM"});
    // The test expects the name to become "No Current Stock" and sixteen numeric fields to become
    // "0". The three text fields end up empty and the recommendation 0. Symbol and alerts (10 and
    // 15) survive.
    ResetQuote(0);
    const StockRecord &s = Stocks[0];
    EXPECT_EQ(s.Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(s.Name, QStringLiteral("No Current Stock"));
    for (const QString *f : {&s.LastSale, &s.PChange, &s.DChange, &s.TodayHigh, &s.TodayLow, &s.Volume,
                             &s.Ask, &s.Bid, &s.LTS, &s.PE, &s.DPS, &s.Opens, &s.PreClose, &s.High52,
                             &s.Low52, &s.EPS})
        EXPECT_EQ(*f, QStringLiteral("0"));
    EXPECT_TRUE(s.Exchange.isEmpty() && s.Industry.isEmpty() && s.LastUpdate.isEmpty());
    EXPECT_EQ(s.Recommendation, 0.0f);
    EXPECT_EQ(s.LowAlert, 10.0f);
    EXPECT_EQ(s.HighAlert, 15.0f);
}

TEST_F(StocksTest, RowOperationsIgnoreRowsOutsideTheTable)
{
    FillSet({"IBM"});
    // Row 200 is filled so that 201, one past it, is the first row outside the table; the whole
    // array must come out unchanged.
    Stocks[200] = QuotedStock(QStringLiteral("END"));
    const auto before = Stocks;
    for (int row : {-1, 201, 32767}) {
        ClearStock(row);
        ResetQuote(row);
    }
    EXPECT_TRUE(Stocks == before);
}
