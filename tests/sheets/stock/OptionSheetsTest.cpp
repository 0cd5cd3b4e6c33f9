// Option chains from the stored reply: the heading marker, the comma counts per sheet,
// the row texts and the missing page.
#include "SheetTestHost.h"

#include "sheets/stock/StockSheets.h"

namespace {

// A stored reply with a status line and headers, followed by the 14-name heading line. The lines
// after the heading line are the chain rows.
const QString Head = QStringLiteral("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"
                                    "Calls,Last,Net,Bid,Ask,Vol,Open Int,Puts,Last,Net,Bid,Ask,Vol,Open Int");

// n fields give n - 1 commas, plus one more when trailingComma is set. For example, Fields(3,
// true) is "f1,f2,f3,".
QString Fields(int n, bool trailingComma)
{
    QStringList f;
    for (int k = 1; k <= n; ++k)
        f << QStringLiteral("f%1").arg(k);
    return f.join(QChar(',')) + (trailingComma ? QStringLiteral(",") : QString());
}

} // namespace

using OptionTest = SheetTest;

// The combined sheet has 15 columns. Column 0 is blank, calls start at column 1 and puts at column
// 8, each with the contract text and a CR LF before its code. The put label is red, and row 2 has
// height 0.
TEST_F(OptionTest, ChainFixture)
{
    Fixture("op.txt", "_op.Sh");
    FG_Options();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(G().Cols(), 15);
    EXPECT_EQ(G().Rows(), 8);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("TST Options"));
    EXPECT_TRUE(Look(1, 1).bold);
    EXPECT_EQ(Cell(3, 0), QString());
    EXPECT_EQ(Cell(3, 1), QStringLiteral(" 26 Jan 35.00 \r\n(TST AG-E)"));
    EXPECT_EQ(Cell(3, 8), QStringLiteral("26 Jan 35.00 \r\n(TST MG-E)"));
    EXPECT_EQ(Look(3, 8).foreColor, 0xFF0000u);
    EXPECT_EQ(G().RowHeight(2), 0);
    EXPECT_EQ(Look(0, 5).alignment, 4);
    EXPECT_EQ(G().ColAlignment(3), 4);
}

// Data starts at row 3, so Rows() - 3 counts the data rows. Fourteen fields (13 commas) give a row
// on the calls and puts sheets but none on the combined one. Fifteen fields (14 commas) give a row
// on all three. Eight fields (7 commas) give a puts row only. Five fields with a trailing comma (5
// commas) give no rows at all.
TEST_F(OptionTest, CommaCountsPerSheet)
{
    struct Case
    {
        const char* name;
        QString line;
        int calls, puts, options; // data rows each sheet shows
    };
    const QList<Case> cases = {
        {"14 fields, no trailing comma", Fields(14, false), 1, 1, 0},
        {"15 fields", Fields(15, false), 1, 1, 1},
        {"exactly 7 commas", Fields(8, false), 0, 1, 0},
        {"too few", Fields(5, true), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The line ends with CR LF, because a last line without one gives no row.
        Page("_op.Sh", Head + QStringLiteral("\r\n") + c.line + QStringLiteral("\r\n"));
        FG_Calls();
        EXPECT_EQ(G().Rows() - 3, c.calls) << c.name;
        FG_Puts();
        EXPECT_EQ(G().Rows() - 3, c.puts) << c.name;
        FG_Options();
        EXPECT_EQ(G().Rows() - 3, c.options) << c.name;
    }
}

TEST_F(OptionTest, RowTextsAndLines)
{
    // The second line has no CR LF, so only the first line becomes a row.
    Page("_op.Sh", Head + QStringLiteral("\r\n") + Fields(14, true) + QStringLiteral("\r\n") + Fields(14, true));
    FG_Calls();
    EXPECT_EQ(G().Rows(), 4) << "the last line without CR LF gives no row";
    // The calls sheet shows fields 1 to 7 in columns 0 to 6, with a blank before the first field.
    // The puts sheet shows fields 8 to 14.
    EXPECT_EQ(Cell(3, 0), QStringLiteral(" f1"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("f7"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("TST Calls"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Calls"));
    FG_Puts();
    EXPECT_EQ(Cell(3, 0), QStringLiteral("f8"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("f14"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Puts"));

    // Without "Puts" the body starts after the first "Int"; the status line is never a line.
    Page("_op.Sh", QStringLiteral("HTTP,1,2,3,4,5,6,7,8\r\nInt\r\n") + Fields(9, false) + QStringLiteral("\r\n"));
    FG_Calls();
    EXPECT_EQ(G().Rows(), 4);
    EXPECT_EQ(Cell(3, 0), QStringLiteral(" f1"));

    // The commas part the cells: a tab in a field stays in its cell on every sheet.
    Page("_op.Sh", Head + QStringLiteral("\r\n") + Fields(15, false).replace(QStringLiteral("f2,"), QStringLiteral("f\t2,"))
                       .replace(QStringLiteral("f9,"), QStringLiteral("f\t9,")) + QStringLiteral("\r\n"));
    FG_Calls();
    EXPECT_EQ(Cell(3, 1), QStringLiteral("f 2"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("f7"));
    FG_Puts();
    EXPECT_EQ(Cell(3, 1), QStringLiteral("f 9"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("f14"));
    FG_Options();
    // On the combined sheet, field k sits in column k: f2 in column 2 and f9 in column 9.
    EXPECT_EQ(Cell(3, 2), QStringLiteral("f 2"));
    EXPECT_EQ(Cell(3, 9), QStringLiteral("f 9"));
}

TEST_F(OptionTest, MissingPageShowsTheMessage)
{
    // No reply is stored in this test, so each of the three builders shows the connect message.
    for (void (*build)() : {FG_Calls, FG_Puts, FG_Options}) {
        build();
        EXPECT_EQ(Message(), QStringLiteral("Data is not available, connect to Internet, and update again ."));
    }
}
