// Options market summary: one of three top-ten tables by index.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

using OptionsSummaryTest = MarketTest;

// One cached page holds all three tables; indexes 0, 1 and 2 pick Leaders, Gainers and Losers,
// with 5, 4 and 4 grid rows for this fixture.
TEST_F(OptionsSummaryTest, EachIndexShowsItsTable)
{
    Copy(QStringLiteral("OptSum.html"), QStringLiteral("OptSum.Sh"));
    struct Case
    {
        qint16 index;
        const char* title;
        const char* header3;
        const char* firstSymbol;
        int rows;
    };
    const QList<Case> cases = {
        {0, "Top 10 Option Volume Leaders", "Pct Change", "QQQ AK-E", 5},
        {1, "Top 10 Option Percentage Gainers", "Pct Gain", "XYQ AB-E", 4},
        {2, "Top 10 Option Percentage Losers", "Pct Loss", "LMQ EF-E", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        FG_OptSum(c.index);
        ASSERT_TRUE(Message().isNull());
        EXPECT_EQ(CurrentView, QStringLiteral("OptSum"));
        EXPECT_EQ(G().Rows(), c.rows);
        // Four headings are fixed, and only column 3's heading changes with the table.
        EXPECT_EQ(Texts()[0], QStringLiteral("Symbol|Last|Change|") + QLatin1String(c.header3) + QStringLiteral("|Volume"));
        // Row 1: the title over the first table row's own values, never coloured.
        EXPECT_EQ(Texts()[1], QLatin1String(c.title) + QStringLiteral("|Last|Change|Pct|Volume"));
        EXPECT_TRUE(Look(1, 0).bold);
        // The title row keeps background colour 0, unlike the movers and split titles, which are
        // 0xFFFFFF.
        EXPECT_EQ(Look(1, 0).backColor, 0u);
        EXPECT_EQ(Cell(2, 0), QLatin1String(c.firstSymbol));
        EXPECT_EQ(Height(0), Unit());
        EXPECT_EQ(Height(1), 2 * Unit());
        // The last row has the same height as the first data row, so no trailing row is hidden
        // here.
        EXPECT_EQ(Height(c.rows - 1), G().RowHeight(2));
        for (int col = 0; col < 5; ++col) {
            // Widths: 24 + 4 × 18 = 96 per cent.
            EXPECT_EQ(WidthPct(G(), col), col == 0 ? 24 : 18);
            EXPECT_EQ(G().ColAlignment(col), col == 0 ? 1 : 7);
            EXPECT_EQ(Look(0, col).alignment, 4);
        }
    }
    // Leaders: "+" blue, "-" red, unsigned standard; only columns 2 and 3.
    FG_OptSum(0);
    // Rows 2, 3 and 4 of the fixture's leaders table cover the three signs: 0xFF0000 for "+", 0xFF
    // for "-" and 0 for unsigned.
    EXPECT_EQ(Look(2, 2).foreColor, 0xFF0000u);
    EXPECT_EQ(Look(2, 3).foreColor, 0xFF0000u);
    EXPECT_EQ(Look(3, 2).foreColor, 0xFFu);
    EXPECT_EQ(Look(4, 2).foreColor, 0u);
    // The symbol column and the volume column stay 0 whatever the sign of the row's change.
    EXPECT_EQ(Look(2, 0).foreColor, 0u);
    EXPECT_EQ(Look(3, 4).foreColor, 0u);
}

TEST_F(OptionsSummaryTest, EarlyWordCellsKeepColumnsAndFailures)
{
    // "Gainers" first in a link list: the rows are those after that word.
    Put(QStringLiteral("OptSum.Sh"),
        QStringLiteral("<a>Gainers</a><TABLE><TR><TD>h</TD></TR><TR><TD>A</TD><TD></TD><TD>+1</TD><TD>x</TD><TD>5</TD>"
                       "<TD>extra</TD></TR><TR></TR></TABLE>Gainers<table><tr><td>never</td></tr></table>"));
    // Index 1 is the Gainers table; the second "Gainers" table further down the page is never
    // read.
    FG_OptSum(1);
    ASSERT_TRUE(Message().isNull());
    // Four rows: header, title, the "A" row and the empty "<TR></TR>" row. The "h" row right after
    // "<TABLE>" is not shown.
    EXPECT_EQ(G().Rows(), 4);
    // The empty TD keeps its column, so "+1" stays in column 2, and the sixth cell "extra" is
    // dropped.
    EXPECT_EQ(Texts()[2], QStringLiteral("A||+1|x|5"));
    EXPECT_EQ(Texts()[3], QStringLiteral("||||"));

    const QString message = QStringLiteral("Brixantello do not have Options market informain.");
    // Indexes outside 0 to 2 give the message but still set the current view to "OptSum".
    for (qint16 index : {qint16(3), qint16(-1)}) {
        FG_OptSum(index);
        EXPECT_EQ(Message(), message);
        EXPECT_EQ(CurrentView, QStringLiteral("OptSum"));
    }
    // "Leaders" followed by a table that is never closed, or by a row that is never closed, fails
    // the same way.
    for (const QString& page : {QStringLiteral("Leaders <table><tr><td>a</td></tr>"), QStringLiteral("Leaders <tr><td>a</tr></table>")}) {
        Put(QStringLiteral("OptSum.Sh"), page);
        FG_OptSum(0);
        EXPECT_EQ(Message(), message) << page.toStdString();
    }
    QFile::remove(CachePathOf(QStringLiteral("OptSum.Sh")));
    FG_OptSum(2);
    EXPECT_EQ(Message(), message);
}
