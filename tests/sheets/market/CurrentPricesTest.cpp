// The quote table of the set, built from the records in memory.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

#include "core/ui/ProgramImages.h"
#include "stocks/StockRecords.h"

namespace {

void SetStock(int i, const char* symbol, const char* name, const char* last, const char* pchange)
{
    Stocks[size_t(i)].Symbol = QLatin1String(symbol);
    Stocks[size_t(i)].Name = QLatin1String(name);
    Stocks[size_t(i)].LastSale = QLatin1String(last);
    Stocks[size_t(i)].PChange = QLatin1String(pchange);
}

} // namespace

class CurrentPricesTest : public MarketTest
{
protected:
    void TearDown() override
    {
        FixLayOutHook = nullptr;
        MarketTest::TearDown();
    }
    // Name of the picture in column 0 of the row ("" for none).
    QString Picture(int row)
    {
        const QImage shown = Look(row, 0).picture.toImage();
        if (shown.isNull())
            return QString();
        for (const char* name : {"UP", "DN", "LOW", "HIGH"})
            if (LoadResPicture(QLatin1String(name)).toImage() == shown)
                return QLatin1String(name);
        return QStringLiteral("?");
    }
};

TEST_F(CurrentPricesTest, RowsPicturesAndColumns)
{
    SetStock(0, "AAA", "Alpha", "10.00", "-1.25%");
    SetStock(1, "BBB", "Beta", "20.00", "+0.75%");
    SetStock(2, "CCC", "Gamma", "30.00", "0.00%");
    StockCount = 3;
    int layouts = 0;
    FixLayOutHook = [&] { ++layouts; };
    FG_Current();
    EXPECT_EQ(CurrentView, QStringLiteral("Current"));
    EXPECT_EQ(layouts, 2);
    ASSERT_EQ(G().Rows(), 5);
    ASSERT_EQ(G().Cols(), 21);
    EXPECT_EQ(Height(0), Unit());
    EXPECT_EQ(Height(1), 0);
    EXPECT_EQ(G().GridLines(), 0);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Companey"));
    EXPECT_EQ(Cell(0, 17), QStringLiteral("Dividend Per Sharev"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("20.00"));
    EXPECT_EQ(Cell(4, 4), QStringLiteral("0.00%"));
    EXPECT_EQ(Picture(2), QStringLiteral("DN"));
    EXPECT_EQ(Picture(3), QStringLiteral("UP"));
    EXPECT_EQ(Picture(4), QString());
    EXPECT_EQ(Look(2, 4).foreColor, 0xFFu);
    EXPECT_EQ(Look(3, 4).foreColor, 0xFF0000u);
    EXPECT_EQ(Look(4, 4).foreColor, 0xFF0000u);
    EXPECT_EQ(Look(0, 5).alignment, 4);
    EXPECT_EQ(G().ColAlignment(1), 1);
    EXPECT_EQ(G().ColAlignment(2), 7);
    EXPECT_EQ(G().ColAlignment(17), 4);
    EXPECT_EQ(WidthPct(G(), 0), 3);
    EXPECT_EQ(WidthPct(G(), 1), 20);
    EXPECT_EQ(WidthPct(G(), 5), 14);
}

TEST_F(CurrentPricesTest, PriceAndVolumeRulesAndEmptyStocks)
{
    SetStock(0, "AAA", "Alpha", "12 1/4", "+1%");
    Stocks[0].Volume = QStringLiteral("1234567");
    SetStock(1, "BBB", "Beta", "9.50", "+1%");
    Stocks[2].Symbol = QStringLiteral("EMPTY");
    StockCount = 3;
    for (int fractions : {0, 1}) {
        FractionsFlag = fractions;
        VolumeFlag = fractions;
        FG_Current();
        SCOPED_TRACE(fractions);
        EXPECT_EQ(G().Rows(), 4); // the empty record gets no row
        EXPECT_EQ(Cell(2, 2), fractions ? QStringLiteral("12.25") : QStringLiteral("12 1/4"));
        EXPECT_EQ(Cell(3, 2), QStringLiteral("9.50"));
        EXPECT_EQ(Cell(2, 5), fractions ? QStringLiteral("1,234,567") : QStringLiteral("1234567"));
    }
    // Each row names its stock, also once the rows are sorted and an empty record was skipped.
    G().setRow(2);
    G().setRowSel(3);
    G().setCol(1);
    G().setColSel(1);
    G().setSort(2);
    EXPECT_EQ(G().RowData(2), QStringLiteral("BBB"));
    EXPECT_EQ(G().RowData(3), QStringLiteral("AAA"));
}

TEST_F(CurrentPricesTest, AlertBellsAndQuotesThatAreNoNumbers)
{
    struct Case
    {
        const char* last;
        const char* pchange;
        float low;
        float high;
        const char* picture;
    };
    const QList<Case> cases = {
        {"9.50", "+1%", 10, 0, "LOW"},  {"9.50", "+1%", 0, 9, "HIGH"},  {"9.50", "-1%", 0, 0, "DN"},
        {"9.50", "+1%", 9.5f, 9.5f, "UP"}, {"N/A", "N/A", 10, 5, ""},   {"", "", 10, 5, ""},
        {"N/A", "-2%", 10, 5, "DN"},    {"9.50", "N/A", 10, 0, "LOW"},
    };
    for (int i = 0; i < cases.size(); ++i) {
        SetStock(i, "S", "Stock with a name", cases[i].last, cases[i].pchange);
        Stocks[size_t(i)].LowAlert = cases[i].low;
        Stocks[size_t(i)].HighAlert = cases[i].high;
    }
    // A stock after the ones without numbers still gets its row and arrow.
    SetStock(int(cases.size()), "Z", "Last", "5.00", "+2%");
    StockCount = int(cases.size()) + 1;
    OldStyleBackground = true;
    FG_Current();
    ASSERT_EQ(G().Rows(), 2 + StockCount);
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Picture(2 + i), QLatin1String(cases[i].picture)) << i;
    EXPECT_EQ(Picture(2 + int(cases.size())), QStringLiteral("UP"));
    // Every second data row is tinted, from the second on, but not the picture column.
    EXPECT_EQ(Look(3, 1).backColor, 0xC0FFFFu);
    EXPECT_EQ(Look(3, 20).backColor, 0xC0FFFFu);
    EXPECT_EQ(Look(3, 0).backColor, 0u);
    EXPECT_EQ(Look(2, 1).backColor, 0u);
    EXPECT_EQ(Look(5, 1).backColor, 0xC0FFFFu);
    // Columns were formatted after the rows: the build went to its end.
    EXPECT_EQ(WidthPct(G(), 19), 20);
}

TEST_F(CurrentPricesTest, EmptySetShowsHeadersOnly)
{
    StockCount = 0;
    FG_Current();
    EXPECT_EQ(G().Rows(), 2);
    EXPECT_EQ(Cell(0, 20), QStringLiteral("Last Update"));
}

// A tab inside a name or an industry stays in its cell, on the sheet and on its Zoom copy:
// the cells after it keep their columns.
TEST_F(CurrentPricesTest, ATabInsideAFieldStaysInItsCell)
{
    SetStock(0, "TAB", "Tab\tName Inc.", "10.00", "+1%");
    Stocks[0].Industry = QStringLiteral("Heavy\tMetal");
    Stocks[0].LastUpdate = QStringLiteral("Feb 14 4:01PM");
    FG_Current();
    ASSERT_EQ(G().Rows(), 3);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Tab Name Inc."));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("+1%"));
    EXPECT_EQ(Cell(2, 19), QStringLiteral("Heavy Metal"));
    EXPECT_EQ(Cell(2, 20), QStringLiteral("Feb 14 4:01PM"));

    ZoomMode = -1;
    FG_Current();
    ASSERT_EQ(Zooms().size(), 1);
    EXPECT_EQ(Texts(*Zooms().first()->FG()), Texts());
}
