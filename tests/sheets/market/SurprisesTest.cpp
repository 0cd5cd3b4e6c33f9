// Top earnings surprises, and the winners and losers of three exchanges under bands.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

namespace {

// Builds n TR rows of `cells` TD cells each, with the text "r<row>c<col>"; for example,
// SurpriseRows(1, 7) is one row running r0c0 to r0c6.
QString SurpriseRows(int n, int cells = 5)
{
    QString out;
    for (int r = 0; r < n; ++r) {
        out += QStringLiteral("<TR>");
        for (int c = 0; c < cells; ++c)
            out += QStringLiteral("<TD>r%1c%2</TD>").arg(r).arg(c);
        out += QStringLiteral("</TR>");
    }
    return out;
}

// A winners or losers page: the heading, k tables of n data rows each, the footer.
QString WinnersPage(const QString& heading, int tables, int n)
{
    QString page = QStringLiteral("<html>") + heading;
    for (int k = 0; k < tables; ++k) {
        page += QStringLiteral("<TABLE>");
        // Only tables after the first start with a "gap" row, so each section's rows are not laid
        // out the same way.
        if (k > 0)
            page += QStringLiteral("<TR><TD>gap</TD></TR>");
        page += QStringLiteral("<TR><TD>Exchange %1</TD></TR><TR><TD>Symbol</TD></TR>").arg(k + 1);
        for (int r = 0; r < n; ++r)
            page += QStringLiteral("<TR><TD>%1</TD><TD>S%2-%1</TD><TD></TD><TD>Co&nbsp;%1</TD></TR>").arg(r).arg(k);
        page += QStringLiteral("</TABLE>");
    }
    return page + QStringLiteral("All Rights Reserved</html>");
}

} // namespace

using SurprisesTest = MarketTest;

// Builds the surprises sheet from the fixture. Its 11 rows are the header, the title, eight
// companies and a hidden last row, with symbol links in column 0 only.
TEST_F(SurprisesTest, SurprisesFixtureAndTwentySixRows)
{
    Copy(QStringLiteral("25_surp.html"), QStringLiteral("25_surp.Sh"));
    FG_SUP();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("SUP"));
    EXPECT_EQ(Texts()[0], QStringLiteral("Symbol|Company|Estimate|Actual|Surprise"));
    EXPECT_EQ(Texts()[1], QStringLiteral("|Top Daily Earnings|||"));
    EXPECT_EQ(Texts()[2], QStringLiteral("ACME|ACME Corporation|0.04|0.05|37.5%"));
    EXPECT_EQ(G().Rows(), 11);
    EXPECT_TRUE(IsLink(2, 0));
    EXPECT_TRUE(IsLink(9, 0));
    EXPECT_FALSE(IsLink(2, 1));
    EXPECT_FALSE(IsLink(0, 0));
    EXPECT_TRUE(Look(1, 1).bold);
    EXPECT_EQ(Look(1, 1).textStyle, 3);
    EXPECT_EQ(Look(0, 2).alignment, 3);
    EXPECT_EQ(Height(0), Unit());
    EXPECT_EQ(Height(1), 2 * Unit());
    EXPECT_EQ(Height(10), 0);
    // 10 + 32 + 3 × 18 = 96 per cent.
    const int widths[] = {10, 32, 18, 18, 18};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(WidthPct(G(), c), widths[c]);

    // 26 rows: header row, title row, 25 data rows and one hidden row. TABs become blanks.
    Put(QStringLiteral("25_surp.Sh"), QStringLiteral("<TABLE>") + SurpriseRows(26).replace(QStringLiteral("r3c1"), QStringLiteral("a\tb")) + QStringLiteral("</TABLE>"));
    FG_SUP();
    EXPECT_EQ(G().Rows(), 28);
    EXPECT_EQ(Cell(27, 0), QString());
    // The TAB inside "a\tb" comes out as a single blank.
    EXPECT_EQ(Cell(4, 1), QStringLiteral("a b"));
}

TEST_F(SurprisesTest, SurprisesFailuresShowTheMessage)
{
    const QString message = QStringLiteral("The 25 Top Earning data is bad, connect to Internet, and update again.");
    const QStringList pages = {
        QString(),                                                                  // missing page
        QStringLiteral("<p>no table</p>"),                                          // no table
        QStringLiteral("<table>") + SurpriseRows(2),                                // no end
    };
    for (const QString& page : pages) {
        // A null entry stands for the missing page and deletes the cached file instead of writing
        // one.
        if (page.isNull())
            QFile::remove(CachePathOf(QStringLiteral("25_surp.Sh")));
        else
            Put(QStringLiteral("25_surp.Sh"), page);
        FG_SUP();
        EXPECT_EQ(Message(), message) << page.toStdString();
        EXPECT_EQ(CurrentView, QStringLiteral("SUP"));
    }
    // A cell past column 4 stops the build: the rows written before it stay.
    Put(QStringLiteral("25_surp.Sh"),
        QStringLiteral("<table>") + SurpriseRows(1) + SurpriseRows(1, 7) + SurpriseRows(1) + QStringLiteral("</table>"));
    FG_SUP();
    // Stopping at the seven-cell row is not a failure, so no message appears.
    EXPECT_TRUE(Message().isNull());
    EXPECT_TRUE(Texts().join(QLatin1Char('|')).contains(QStringLiteral("r0c0")));
}

// Winners: three exchange sections under bands in rows 2, 6 and 10. Column 2 has no heading and
// zero width, and the last row (14) is hidden.
TEST_F(SurprisesTest, WinnersStackThreeSectionsUnderBands)
{
    Copy(QStringLiteral("mwwinners.html"), QStringLiteral("mwwinners.Sh"));
    FG_WINLOS(QStringLiteral("mwwinners.Sh"));
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("WINLOS"));
    EXPECT_EQ(G().Rows(), 15);
    EXPECT_EQ(Texts()[0], QStringLiteral("|Symbol||Company|Last|Volume|Change|% Ch|"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("Percentage Winners"));
    EXPECT_EQ(Height(1), 2 * Unit());
    EXPECT_EQ(Cell(2, 3), QStringLiteral("NYSE"));
    EXPECT_EQ(Cell(6, 3), QStringLiteral("Nasdaq"));
    EXPECT_EQ(Cell(10, 3), QStringLiteral("AMEX"));
    EXPECT_EQ(Texts()[3], QStringLiteral("1|ACME||Acme Holdings Inc|10.25|200,400|+3.10|+30.5%|"));
    // Band rows colour column 1 0xFFFF and make column 7 bold; column 0 keeps colour 0.
    EXPECT_EQ(Look(6, 1).backColor, 0xFFFFu);
    EXPECT_TRUE(Look(6, 7).bold);
    EXPECT_EQ(Look(6, 0).backColor, 0u);
    // The symbol in column 1 is a link; the company name in column 3 is not.
    EXPECT_TRUE(IsLink(3, 1));
    EXPECT_FALSE(IsLink(3, 3));
    EXPECT_EQ(Height(14), 0);
    EXPECT_EQ(WidthPct(G(), 2), 0);
    EXPECT_EQ(WidthPct(G(), 3), 45);

    Copy(QStringLiteral("mwlosers.html"), QStringLiteral("mwlosers.Sh"));
    // The losers page shows its own heading, and changes keep their minus sign.
    FG_WINLOS(QStringLiteral("mwlosers.Sh"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("Percentage Losers"));
    EXPECT_EQ(Cell(3, 6), QStringLiteral("-3.10"));

    // Three tables of ten: 36 rows, bands on 2, 13 and 24.
    Put(QStringLiteral("mwwinners.Sh"), WinnersPage(QStringLiteral("Percentage Winners"), 3, 10));
    FG_WINLOS(QStringLiteral("mwwinners.Sh"));
    // 36 = 2 top rows + 3 × (1 band + 10 data rows) + 1 hidden row. The "gap", exchange and
    // "Symbol" rows become bands or are skipped, which is why the bands fall on rows 2, 13 and 24.
    EXPECT_EQ(G().Rows(), 36);
    EXPECT_EQ(Cell(2, 3), QStringLiteral("Exchange 1"));
    EXPECT_EQ(Cell(13, 3), QStringLiteral("Exchange 2"));
    EXPECT_EQ(Cell(24, 3), QStringLiteral("Exchange 3"));
    // S2-0 is the third table's first row, placed right under its band.
    EXPECT_EQ(Cell(25, 1), QStringLiteral("S2-0"));
    // The &nbsp; between "Co" and "0" leaves no blank in the cell.
    EXPECT_EQ(Cell(25, 3), QStringLiteral("Co0"));
}

TEST_F(SurprisesTest, WinnersWithFewerTablesShowFewerSections)
{
    Put(QStringLiteral("mwwinners.Sh"), WinnersPage(QStringLiteral("Percentage Winners"), 1, 4));
    FG_WINLOS(QStringLiteral("mwwinners.Sh"));
    ASSERT_TRUE(Message().isNull());
    // One table of four data rows still gives ten rows. Only the first band has text; row 7 stays
    // empty.
    EXPECT_EQ(G().Rows(), 6 + 4);
    EXPECT_EQ(Cell(2, 3), QStringLiteral("Exchange 1"));
    EXPECT_EQ(Cell(7, 3), QString());

    // An empty page, a heading with an unclosed table, and a losers heading stored under the
    // winners name all give "No Data were found".
    for (const QString& page : {QString(), QStringLiteral("Percentage Winners <table>"), WinnersPage(QStringLiteral("Percentage Losers"), 3, 1)}) {
        Put(QStringLiteral("mwwinners.Sh"), page);
        FG_WINLOS(QStringLiteral("mwwinners.Sh"));
        EXPECT_EQ(Message(), QStringLiteral("No Data were found")) << page.toStdString();
    }
}
