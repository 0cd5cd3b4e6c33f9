// The company name of the current symbol, as strip and sheet captions use it.
#include "StocksTestSupport.h"

#include "core/SharedState.h"
#include "stocks/Stock.h"

TEST_F(StocksTest, CurrentStockNameFallsBackToTheSymbol)
{
    // Four cases are set up: IBM keeps the name QuotedStock gives it, T has the name "X", NEW has
    // no name, and OFF has its quote reset.
    Stocks[0] = QuotedStock(QStringLiteral("IBM"));
    Stocks[1] = QuotedStock(QStringLiteral("T"));
    Stocks[1].Name = QStringLiteral("X");
    Stocks[2] = QuotedStock(QStringLiteral("NEW"));
    Stocks[2].Name.clear();
    Stocks[3] = QuotedStock(QStringLiteral("OFF"));
    // With its quote reset, OFF is expected to read "No Current Stock" rather than a name or its
    // symbol.
    ResetQuote(3);
    StockCount = 4;
    const struct
    {
        const char *symbol;
        const char *name;
    } cases[] = {{"IBM", "IBM Corp"}, {"T", "T"}, {"NEW", "NEW"}, {"OFF", "No Current Stock"},
                 {"", ""}, {"ZZZ", ""}, {"ibm", ""}};
    for (const auto &c : cases) {
        CurrentSymbol = QString::fromLatin1(c.symbol);
        EXPECT_EQ(CurrentStockName(), QString::fromLatin1(c.name)) << c.symbol;
    }
    // Cleared so that no later test starts with a current symbol.
    CurrentSymbol.clear();
}
