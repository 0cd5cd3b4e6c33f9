// Market-movers lists: title by name, headings by prefix, one line per company, the
// company's page in hidden column 9.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

#include "platform/Hosts.h"

using MarketMoversTest = MarketTest;

// Builds the NASDAQ most-active sheet from the stored fixture page and checks its text, colours,
// row heights and column widths cell by cell.
TEST_F(MarketMoversTest, MostActiveFixture)
{
    Copy(QStringLiteral("brMAS_Q.html"), QStringLiteral("brMAS_Q.Sh"));
    // The checks below read the grid this call leaves behind, and expect the current view to be
    // "BR".
    ShowConsultation(10);
    // A null message means the build succeeded; ASSERT stops the test here so the cell checks
    // never run against a failed sheet.
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("BR"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Most Active Stocks (NASDAQ)"));
    EXPECT_TRUE(Look(1, 1).bold);
    EXPECT_EQ(Look(1, 1).backColor, 0xFFFFFFu);
    // Ten columns in all: eight headings, then two empty cells, so the trailing "||" stands for
    // columns 8 and 9, which have no heading.
    EXPECT_EQ(Texts()[0], QStringLiteral("Rank|Company Name|Symbol|Volume|50-Day Avg. Vol.|Closing Price|Price Change|P/E Ratio||"));
    // The spacer row is gone: the first company is row 2.
    EXPECT_EQ(Texts()[2].section(QLatin1Char('|'), 0, 7), QStringLiteral("1|Acme Widgets|ACME|1,234,567|987,000|12.50|+0.50|14.2"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("Baker & Sons"));
    // An empty price change moves the P/E ratio under "Price Change".
    EXPECT_EQ(Cell(5, 6), QStringLiteral("17.5"));
    // The cell the ratio moved out of stays empty rather than holding a copy of the value.
    EXPECT_EQ(Cell(5, 7), QString());
    EXPECT_EQ(G().Rows(), 8);
    // Each expected height is counted in Unit() steps: 2 means 480, 0 means a hidden row, and -1
    // means the row is not checked (rows 3 to 5).
    const int heights[] = {2, 2, 1, -1, -1, -1, 0, 0};
    for (int r = 0; r < 8; ++r)
        if (heights[r] >= 0) {
            EXPECT_EQ(Height(r), heights[r] * Unit()) << r;
        }
    // Per cent of grid width: 4 + 22 + 10 + 5 × 12 = 96, and columns 8 and 9 take 0, so they are
    // hidden.
    const int widths[] = {4, 22, 10, 12, 12, 12, 12, 12, 0, 0};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(WidthPct(G(), c), widths[c]) << c;
        // Only the eight heading cells in row 0 are checked for alignment 4; the two hidden
        // columns are left out.
        if (c < 8) {
            EXPECT_EQ(Look(0, c).alignment, 4) << c;
        }
    }
    EXPECT_EQ(G().ColAlignment(3), 7);
}

// Column 9 gets an address, and the name gets link styling, only for http or https targets,
// including relative ones resolved against the host; other schemes and plain text give neither.
TEST_F(MarketMoversTest, CompanyLinkOnlyForAWebAddress)
{
    // Both a rooted "/c?s=A" and a bare "c?s=A" expect this host text followed by the path without
    // a leading slash, so they resolve to the same address.
    const QString host = HostUrlText(Host::MarketMovers, QStringLiteral("/"));
    struct Case
    {
        const char* cell;
        QString address;
    };
    const QList<Case> cases = {
        {"<a href=\"http://movers.example/c?s=A\">Alpha</a>", QStringLiteral("http://movers.example/c?s=A")},
        {"<a href=\"https://movers.example/c?s=A\">Alpha</a>", QStringLiteral("https://movers.example/c?s=A")},
        {"<a href=\"/c?s=A\">Alpha</a>", host + QStringLiteral("c?s=A")},
        {"<a href=\"c?s=A\">Alpha</a>", host + QStringLiteral("c?s=A")},
        {"<a href=\"javascript:go('A')\">Alpha</a>", QString()},
        {"<a href=\"file:///etc/passwd\">Alpha</a>", QString()},
        {"Alpha", QString()},
    };
    for (const Case& c : cases) {
        // A minimal page: a heading row holding "<BR>Ratio", one company row (rank, name cell,
        // symbol), two filler rows, then "Show".
        Put(QStringLiteral("brPG_N.Sh"), QStringLiteral("<tr><td>P/E<BR>Ratio</td></tr><tr><td>1</td><td>") + QLatin1String(c.cell)
                                             + QStringLiteral("</td><td>A</td></tr><tr><td>x</td></tr><tr><td>y</td></tr>Show"));
        FG_BR(QStringLiteral("brPG_N.Sh"));
        ASSERT_TRUE(Message().isNull()) << c.cell;
        // The anchor tags are stripped from the name in every case, so column 1 shows only
        // "Alpha".
        EXPECT_EQ(Cell(2, 1), QStringLiteral("Alpha"));
        EXPECT_EQ(Cell(2, 9), c.address) << c.cell;
        // IsLink means underlined with fore colour 0xFF0000; it must match whether column 9 got an
        // address.
        EXPECT_EQ(IsLink(2, 1), !c.address.isEmpty()) << c.cell;
    }
}

// The cache name's prefix picks the column-3 heading and its suffix picks the exchange in the
// title, for example "brVG_N" gives "Largest % Gain in Volume (NYSE)"; an unknown name still
// builds, with an empty title and heading.
TEST_F(MarketMoversTest, HeadingsByPrefixAndTitlesByName)
{
    struct Case
    {
        const char* file;
        const char* title;
        const char* heading3;
    };
    const QList<Case> cases = {
        {"brMAS_A.Sh", "Most Active Stocks (AMEX)", "Volume"},
        {"brPL_Q.Sh", "Largest % Loss in Price (NASDAQ)", "% Increase in Price"},
        {"brVG_N.Sh", "Largest % Gain in Volume (NYSE)", "% Increase in Volume"},
        {"br52-WPL_A.Sh", "New 52-Week Price Lows (AMEX)", "Closing price"},
        {"BrLMM_N.Sh", "Largest Money Movers  (NYSE)", "Total Dollars Traded"},
        {"xyz.Sh", "", nullptr},
    };
    for (const Case& c : cases) {
        const QString file = QLatin1String(c.file);
        // A page whose rows run on without "</tr>": the walk ends there.
        Put(file, QStringLiteral("<tr><td><BR>Ratio</td></tr><tr><td>1</td><td>A</td><td>B</td></tr><tr><td>2</td>"
                                 "<tr><td>3</td></tr>Show"));
        FG_BR(file);
        ASSERT_TRUE(Message().isNull()) << c.file;
        EXPECT_EQ(Cell(1, 1), QLatin1String(c.title));
        // For "xyz.Sh", the null heading3 becomes an empty QLatin1String, so the expected cell is
        // empty.
        EXPECT_EQ(Cell(0, 3), QLatin1String(c.heading3));
        // Row 2 is the first company row: its cells "1", "A" and "B" land in columns 0, 1 and 2.
        EXPECT_EQ(Cell(2, 2), QStringLiteral("B"));
    }
    // With no page at all the build fails, and the message carries the title, which is empty for
    // this unknown name.
    QFile::remove(CachePathOf(QStringLiteral("xyz.Sh")));
    FG_BR(QStringLiteral("xyz.Sh"));
    EXPECT_EQ(Message(), QStringLiteral("No data for: "));
    // A row whose second cell is never closed with "</td>" makes the NYSE most-active build fail,
    // and the message names that sheet's title.
    Put(QStringLiteral("brMAS_N.Sh"), QStringLiteral("<BR>Ratio <tr><td>1</td><td>2</tr>Show"));
    FG_BR(QStringLiteral("brMAS_N.Sh"));
    EXPECT_EQ(Message(), QStringLiteral("No data for: Most Active Stocks (NYSE)"));
    // A page with one closed single-cell row and no trailing "Show" fails with the same message.
    Put(QStringLiteral("brMAS_N.Sh"), QStringLiteral("<BR>Ratio <tr><td>1</td></tr>"));
    FG_BR(QStringLiteral("brMAS_N.Sh"));
    EXPECT_EQ(Message(), QStringLiteral("No data for: Most Active Stocks (NYSE)"));
}

// Of a ten-cell row only t0 to t7 are kept; t8 and t9 do not spill into hidden columns 8 and 9.
TEST_F(MarketMoversTest, LineKeepsItsFirstEightTexts)
{
    QString row = QStringLiteral("<tr>");
    for (int c = 0; c < 10; ++c)
        row += QStringLiteral("<td>t%1</td>").arg(c);
    // With no heading row before it, the ten-cell row is still the first company and lands in grid
    // row 2.
    Put(QStringLiteral("br52-WPH_Q.Sh"), QStringLiteral("<BR>Ratio") + row + QStringLiteral("</tr><tr></tr><tr></tr>Show"));
    FG_BR(QStringLiteral("br52-WPH_Q.Sh"));
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(2, 7), QStringLiteral("t7"));
    EXPECT_EQ(Cell(2, 8), QString());
    EXPECT_EQ(Cell(2, 9), QString());
}

// Cell text that contains the letters TH and TD in capitals must come through unchanged, while the
// page's upper-case TH and TD tags are still read as cells.
TEST_F(MarketMoversTest, WordsInCapitalsKeepTheirLettersWhileTagsAreRespelled)
{
    QByteArray page = FixtureBytes(QStringLiteral("brMAS_Q.html"));
    page.replace("Delta Foods", "THE THEORY TDS");
    // Writes the edited fixture bytes as they are, not through Put, so the rest of the page keeps
    // its original encoding.
    ASSERT_TRUE(WriteFileAtomic(CachePathOf(QStringLiteral("brMAS_Q.Sh")), page));
    FG_BR(QStringLiteral("brMAS_Q.Sh"));
    ASSERT_TRUE(Message().isNull());
    // The spacer row is still gone, and the upper-case TH and TD cells are still cells.
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Acme Widgets"));
    EXPECT_EQ(Texts()[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("Rank|Company Name"));
    // The replaced company sits in grid row 5 and keeps its capitals exactly.
    EXPECT_EQ(Cell(5, 1), QStringLiteral("THE THEORY TDS"));
}
