// The three portfolio sheets drawn for a small portfolio of two symbols, one with a
// profit and one with a loss.
#include "StocksFakeHost.h"
#include "StocksTestSupport.h"

#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/Trade.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Builds a transaction row with a fixed date. The arguments are reordered into the record's field
// order, and shares and ID are narrowed to qint16.
TransactionRecord Tx(const char *symbol, const char *action, float price, int shares, float commission,
                     const char *current, double gain, int id)
{
    return {QString::fromLatin1(symbol), QStringLiteral("01/02/2003"), price, qint16(shares), commission,
            QString::fromLatin1(current), QString::fromLatin1(action), gain, qint16(id)};
}

// IBM: 100 bought at 10, 40 of them sold at 12 (gain 70), 10 more bought at 11; quoted 12.50.
// MSFT: 20 bought at 50, 5 sold at 30 (gain -105); quoted 30.
void SavePortfolioOfTwo()
{
    // Each Buy row's ID equals its own row number. Each Sell row carries the ID of the purchase it
    // draws down.
    Portfolio[1] = Tx("IBM", "Buy", 10.0f, 100, 10.0f, "12.50", 0, 1);
    Portfolio[2] = Tx("MSFT", "Buy", 50.0f, 20, 5.0f, "30", 0, 2);
    Portfolio[3] = Tx("IBM", "Sell", 12.0f, 40, 10.0f, "12.50", 70, 1);
    Portfolio[4] = Tx("IBM", "Buy", 11.0f, 10, 0.0f, "12.50", 0, 4);
    Portfolio[6] = Tx("MSFT", "Sell", 30.0f, 5, 5.0f, "30", -105, 2);  // row 5 was deleted
    SavePortfolio();
    Portfolio.fill(TransactionRecord{});  // every build reads the file
}

// Reads every column of one grid row as text, so whole rows can be compared at once.
QStringList RowTexts(const FlexGrid &g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c)
        cells << g.TextMatrix(row, c);
    return cells;
}

// Data rows start at grid row 2, below the two header rows, so the grid must hold exactly two more
// rows than expected.
void ExpectRows(const FlexGrid &g, const QList<QStringList> &rows)
{
    ASSERT_EQ(g.Rows(), rows.size() + 2);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(RowTexts(g, i + 2), rows[i]) << "row " << i + 2;
}

} // namespace

class PortfolioSheetsTest : public StocksTest
{
protected:
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        ResetStocksHooks();
        grid.setWidth(10000);
        SavePortfolioOfTwo();
    }
    void TearDown() override
    {
        ResetStocksHooks();
        ResetSharedState();
        StocksTest::TearDown();
    }
    FlexGrid grid;
};

// Purchase 1 has 100 - 40 = 60 shares held. Its cost is 60*10 + 10 = 610 and its value 60*12.5 =
// 750, giving a gain of 140 and 140/610 = 22.95%. The IBM total is 155 on 720 (21.53%), and MSFT's
// is 450 - 755 = -305. Pr/Loss, 155 - 305 = -150, sums these unrealized gains; the realized 70 and
// -105 are left out. Row 1 and the ID column are hidden, and the losing Pr/Loss cell and the total
// cells get their own colours and bold.
TEST_F(PortfolioSheetsTest, DetailSheetListsWhatEachPurchaseStillHolds)
{
    FG_Portfolio_All(&grid);
    EXPECT_EQ(CurrentView, QStringLiteral("Port"));
    EXPECT_EQ(RowTexts(grid, 0).mid(0, 10),
              (QStringList{"Symbol", "Date", "Qun.", "Cost", "Com.", "Total Cost", "Total Value", "% Gain", "$ Gain",
                           "Current Price"}));
    ExpectRows(grid, {
        {"IBM", "01/02/2003", "60", "10", "10.00", "610", "750", "22.95", "140", "12.5", "1"},
        {"IBM", "01/02/2003", "10", "11", "0.00", "110", "125", "13.64", "15", "12.5", "4"},
        {"    Total:", "", "70", "", "", "720 $", "875 $", "21.53", "155 $", "12.5", ""},
        {"MSFT", "01/02/2003", "15", "50", "5.00", "755", "450", "-40.4", "-305", "30", "2"},
        {"    Total:", "", "15", "", "", "755 $", "450 $", "-40.4", "-305 $", "30", ""},
        {"Pr/Loss:", "", "", "", "", "", "", "", "-150", "", ""},
    });
    EXPECT_EQ(grid.RowHeight(1), 0);
    EXPECT_EQ(grid.ColWidth(10), 0);
    const FlexCell &loss = grid.CellAt(7, 8);
    EXPECT_EQ(loss.backColor, 0x0000FFu);
    EXPECT_EQ(loss.foreColor, 0xFFFFFFu);
    EXPECT_TRUE(loss.bold);
    EXPECT_EQ(grid.CellAt(4, 5).backColor, 0xEFEDD1u);
    EXPECT_TRUE(grid.CellAt(4, 5).bold);
    EXPECT_TRUE(grid.Redraw());
}

// GIFT costs 0, so its percentage shows 0 rather than a division by zero. Its total cost prints as
// a bare " $". GONE is sold out, so it has no purchase row, but it still gets a Total row with 0
// shares. Pr/Loss is 50 + 0 + 0 = 50.
TEST_F(PortfolioSheetsTest, DetailSheetLeavesOutSoldOutPurchasesAndSurvivesAZeroCost)
{
    Portfolio.fill(TransactionRecord{});
    Portfolio[1] = Tx("GIFT", "Buy", 0.0f, 10, 0.0f, "5", 0, 1);
    Portfolio[2] = Tx("GONE", "Buy", 20.0f, 10, 0.0f, "25", 0, 2);
    Portfolio[3] = Tx("GONE", "Sell", 25.0f, 10, 0.0f, "25", 50, 2);
    Portfolio[4] = Tx("Z", "Buy", 1.0f, 1, 0.0f, "1", 0, 4);  // one-character symbols are kept
    SavePortfolio();
    FG_Portfolio_All(&grid);
    ExpectRows(grid, {
        {"GIFT", "01/02/2003", "10", "0", "0.00", "0", "50", "0", "50", "5", "1"},
        {"    Total:", "", "10", "", "", " $", "50 $", "0", "50 $", "5", ""},
        {"    Total:", "", "0", "", "", " $", " $", "0", " $", "25", ""},
        {"Z", "01/02/2003", "1", "1", "0.00", "1", "1", "0", "0", "1", "4"},
        {"    Total:", "", "1", "", "", "1 $", "1 $", "0", " $", "1", ""},
        {"Pr/Loss:", "", "", "", "", "", "", "", "50", "", ""},
    });
    EXPECT_EQ(grid.CellAt(7, 8).backColor, 0u);  // a profit stays plain
}

// This sheet prints the commission without decimals. It has no Pr/Loss row and records the symbol
// in ListedSymbols. A symbol with no rows leaves only the two header rows.
TEST_F(PortfolioSheetsTest, OneSymbolSheetNetsEachPurchaseAgainstItsOwnSales)
{
    FG_PortSelected(QStringLiteral("IBM"), &grid);
    EXPECT_EQ(CurrentView, QStringLiteral("PortSelected"));
    ExpectRows(grid, {
        {"IBM", "01/02/2003", "60", "10", "10", "610", "750", "22.95", "140", "12.5", "1"},
        {"IBM", "01/02/2003", "10", "11", "0", "110", "125", "13.64", "15", "12.5", "4"},
        {"    Total:", "", "70", "", "", "720 $", "875 $", "21.53", "155 $", "12.5", ""},
    });
    EXPECT_EQ(ListedSymbols[0], QStringLiteral("IBM"));

    FG_PortSelected(QStringLiteral("NONE"), &grid);
    EXPECT_EQ(grid.Rows(), 2);
}

// Every used row is listed in file order. The last column is the file row, so the deleted row 5 is
// skipped, and the total gain is 70 - 105 = -35.
TEST_F(PortfolioSheetsTest, LogListsEveryTransactionWithItsSignedGain)
{
    FG_PortfolioLog(&grid);
    EXPECT_EQ(CurrentView, QStringLiteral("PortLog"));
    ExpectRows(grid, {
        {"IBM", "Buy", "01/02/2003", "100", "10", "10.00", "0", "1", "1"},
        {"MSFT", "Buy", "01/02/2003", "20", "50", "5.00", "0", "2", "2"},
        {"IBM", "Sell", "01/02/2003", "40", "12", "10.00", "70", "1", "3"},
        {"IBM", "Buy", "01/02/2003", "10", "11", "0.00", "0", "4", "4"},
        {"MSFT", "Sell", "01/02/2003", "5", "30", "5.00", "-105", "2", "6"},
        {"  =Total", "", "", "", "", "", "-35 $", "", ""},
    });
    EXPECT_EQ(grid.CellAt(7, 6).backColor, 0xEFEDD1u);
}

// Even with no transactions, each sheet still ends with its closing row, which shows 0.
TEST_F(PortfolioSheetsTest, EmptyPortfolioGivesOnlyTheClosingRow)
{
    Portfolio.fill(TransactionRecord{});
    SavePortfolio();
    FG_Portfolio_All(&grid);
    ExpectRows(grid, {{"Pr/Loss:", "", "", "", "", "", "", "", "0", "", ""}});
    FG_PortfolioLog(&grid);
    ExpectRows(grid, {{"  =Total", "", "", "", "", "", "0 $", "", ""}});
}

// With ZoomMode at -1 and no grid passed in, the sheet asks the hook for a new window, draws into
// its grid and shows it. Afterwards ZoomMode is back at 0.
TEST_F(PortfolioSheetsTest, ZoomedSheetGoesToANewWindowOrIsClosedAgain)
{
    QPointer<QWidget> window;
    FlexGrid *zoomGrid = nullptr;
    Hooks().NewZoomWindow = [&] {
        window = new QWidget;
        zoomGrid = new FlexGrid(window);
        return ZoomTarget{window, zoomGrid};
    };
    ZoomMode = -1;
    FG_PortfolioLog();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ZoomMode, 0);
    EXPECT_EQ(zoomGrid->TextMatrix(7, 6), QStringLiteral("-35 $"));
    delete window;

    // A Zoom window whose sheet cannot be drawn is not left behind hidden.
    Hooks().NewZoomWindow = [&] {
        window = new QWidget;
        return ZoomTarget{window, nullptr};
    };
    ZoomMode = -1;
    FG_Portfolio_All();
    // The window without a grid is removed through a deferred delete. Posted deletions must be run
    // before the QPointer can read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(ZoomMode, 0);
}

// The fake host provides the main grid. The log there has 2 header rows, 5 transactions and a
// total, making 8 rows; after clearing only the total remains, making 3.
TEST_F(PortfolioSheetsTest, ChangesRedrawTheSheetShownInTheMainGrid)
{
    StocksFakeHost host;
    host.grid->setWidth(10000);
    FG_PortfolioLog();
    ASSERT_EQ(host.grid->Rows(), 8);
    ClearPortfolio();
    EXPECT_EQ(host.grid->Rows(), 3);
    EXPECT_EQ(host.grid->TextMatrix(2, 0), QStringLiteral("  =Total"));

    FG_Portfolio_All();
    ZoomMode = -1;  // a change redraws the main grid, never a new Zoom window
    bool zoomed = false;
    Hooks().NewZoomWindow = [&] {
        zoomed = true;
        return ZoomTarget{};
    };
    UpdatePortfolioRow(QStringLiteral("Buy"), QStringLiteral("IBM"), 10, 0, QStringLiteral("d"), 10, QStringLiteral("11"),
                       0, 1, 1);
    EXPECT_FALSE(zoomed);
    EXPECT_EQ(host.grid->TextMatrix(2, 0), QStringLiteral("IBM"));
    // The new row gives a cost of 10*10 + 0 = 100 and a value of 10*11 = 110. Pr/Loss lands in row
    // 4, after the IBM row and its total, and reads 10.
    EXPECT_EQ(host.grid->TextMatrix(4, 8), QStringLiteral("10"));
}

// 32000 - 2000 = 30000 shares are still held, which fits the qint16 share field. The purchase must
// be shown as 30000 held and stay among the open rows, not be read as sold out.
TEST_F(PortfolioSheetsTest, ThirtyThousandSharesLeftAreHeldNotSoldOut)
{
    Portfolio.fill(TransactionRecord{});
    Portfolio[1] = Tx("BIG", "Buy", 1.0f, 32000, 0.0f, "1", 0, 1);
    Portfolio[2] = Tx("BIG", "Sell", 1.0f, 2000, 0.0f, "1", 0, 1);
    SavePortfolio();
    FG_Portfolio_All(&grid);
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("BIG"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("30000"));
    ReadPortfolio();
    EXPECT_EQ(OpenPurchaseRows(QStringLiteral("BIG")), QList<int>{1}) << "the purchase can still be sold";
    EXPECT_EQ(SharesStillHeld(Portfolio[1]), 30000);
}
