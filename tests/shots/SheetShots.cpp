// Built stock sheets, each in a grid of the size it is read at.
#include "SheetTestHost.h"
#include "Shots.h"

#include "sheets/stock/StockSheets.h"

#include <QCoreApplication>

namespace {

class SheetShots : public SheetTest
{
protected:
    // The fixture is copied into TST's cache page before build() runs, so the builder reads it;
    // the grid is sized and shown first, so the sheet is laid out at the size it is read at.
    void Shot(const char* fixture, const char* suffix, void (*build)(), const char* file, QSize size)
    {
        Fixture(fixture, suffix);
        host.grid.resize(size);
        host.grid.show();
        build();
        // Handles pending events so the grid is painted before it is grabbed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveShot(&host.grid, QLatin1String(file)));
    }
};

} // namespace

TEST_F(SheetShots, BalanceSheet) { Shot("abs.html", "_ABS.Sh", FG_ABS, "balance_sheet.png", {820, 1000}); }
TEST_F(SheetShots, IncomeStatement) { Shot("ais.html", "_AIS.Sh", FG_AIS, "income_statement.png", {820, 640}); }
TEST_F(SheetShots, EarningsEstimates) { Shot("ee.html", "_ee.Sh", FG_ER, "earnings_estimates.png", {760, 320}); }
// The earnings growth sheet is built from the same page as the estimates.
TEST_F(SheetShots, EarningsGrowth) { Shot("ee.html", "_ee.Sh", FG_EG, "earnings_growth.png", {760, 260}); }
TEST_F(SheetShots, Profile) { Shot("profile.html", "_P.Sh", FG_Profile, "profile.png", {760, 260}); }
// The option chain is built from a text page, not an HTML one.
TEST_F(SheetShots, OptionChain) { Shot("op.txt", "_op.Sh", FG_Options, "option_chain.png", {1000, 300}); }
TEST_F(SheetShots, InsiderTrades) { Shot("it.html", "_it.Sh", FG_IT, "insider_trades.png", {900, 300}); }
