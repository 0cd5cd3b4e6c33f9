// Upgrades, downgrades and coverage initiated, three tables of one page.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

using AnalystActionsTest = MarketTest;

// Table-driven test: one cached page feeds all three builders. Each case gives the grid size, row
// 2's cells, its link columns and its column widths.
TEST_F(AnalystActionsTest, EachSheetShowsItsOwnTableUnderItsTitle)
{
    struct Case
    {
        void (*build)();
        const char* kind;
        int rows;
        int cols;
        QStringList row2;
        QVector<int> links;
        QVector<int> widths;
    };
    const QList<Case> cases = {
        {FG_Upgrade, "Upgrade", 5, 6, {"Acme Widgets", "ACME", "Alpha Securities", "Hold", "Buy", "Profile"}, {1, 5},
         {25, 12, 25, 12, 12, 10}},
        {FG_Downgrade, "Downgrade", 6, 6, {"Cobalt Mining", "CBLT", "Gamma Research", "Buy", "Hold", "Profile"}, {1, 5},
         {25, 12, 25, 12, 12, 10}},
        {FG_Coverage, "Coverage", 4, 5, {"Foxtrot Labs", "FOXL", "Gamma Research", "Buy", "Profile"}, {1, 4},
         {25, 12, 27, 20, 12}},
    };
    // The page is copied once; each builder cuts its own table out of the same UpDown.Sh.
    Copy(QStringLiteral("UpDown.html"), QStringLiteral("UpDown.Sh"));
    const QMap<QString, QString> titles = {
        {"Upgrade", "Upgrades"}, {"Downgrade", "Downgrades"}, {"Coverage", "Coverage Initiated"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.build();
        // A null message means the sheet was built. On failure, cell (0,0) is streamed out to show
        // what was put there instead.
        ASSERT_TRUE(Message().isNull()) << Cell(0, 0).toStdString();
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        ASSERT_EQ(G().Rows(), c.rows);
        ASSERT_EQ(G().Cols(), c.cols);
        EXPECT_EQ(Cell(0, 0), QStringLiteral("Company"));
        EXPECT_EQ(Cell(1, 0), titles[QLatin1String(c.kind)]);
        EXPECT_TRUE(Look(1, 0).bold);
        EXPECT_EQ(Look(1, 0).backColor, 0xFFFFFFu);
        // Texts()[2] joins row 2's cells with '|', so the split gives one entry per column.
        EXPECT_EQ(Texts()[2].split(QLatin1Char('|')), c.row2);
        EXPECT_EQ(Height(0), 2 * Unit());
        EXPECT_EQ(Height(1), 2 * Unit());
        EXPECT_EQ(Height(2), G().RowHeight(2));
        // Rows 0 and 1 are twice the unit high, row 2 keeps the grid's row height, and the last
        // row is hidden with height 0.
        EXPECT_EQ(Height(c.rows - 1), 0);
        EXPECT_EQ(G().TopRow(), 1);
        for (int col = 0; col < c.cols; ++col) {
            EXPECT_EQ(Look(0, col).alignment, 4);
            EXPECT_EQ(G().ColAlignment(col), 1);
            // Widths are percentages of the grid. They add up to 25+12+25+12+12+10 = 96 for the
            // two six-column sheets and 25+12+27+20+12 = 96 for Coverage.
            EXPECT_EQ(WidthPct(G(), col), c.widths[col]);
            // Only the symbol column (1) and the trailing Profile column are links in a data row;
            // the header row has none.
            EXPECT_EQ(IsLink(2, col), c.links.contains(col)) << col;
            EXPECT_FALSE(IsLink(0, col)) << col;
        }
    }
    // Tags of any spelling, "&amp;" turned into "&" and TABs taken out.
    FG_Upgrade();
    EXPECT_EQ(Cell(3, 0), QStringLiteral("Baker& Sons"));
}

TEST_F(AnalystActionsTest, MissingPageHeadingOrDocumentShowsTheSheetsMessage)
{
    FG_Upgrade();
    // No UpDown.Sh is written in this test, so each builder falls back to its own message while
    // still setting its view kind.
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have additional information for Upgardes"));
    EXPECT_EQ(CurrentView, QStringLiteral("Upgrade"));
    FG_Downgrade();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have additional information for Downgrades"));

    // Without "<html>" the coverage list has no document to cut.
    Put(QStringLiteral("UpDown.Sh"), QStringLiteral("<big><b>Coverage Initiated</b></big><table><tr><td>a</td></tr></table>"));
    FG_Coverage();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have additional information for Coverage Initiated"));

    // Without its heading a sheet shows the page's first table under its own title.
    Put(QStringLiteral("UpDown.Sh"),
        QStringLiteral("<table><tr><td>H</td></tr><tr><td>x</td></tr><tr><td>First</td></tr></table>"));
    // A page with no heading still builds: the first table is used, and this sheet's own title
    // goes in row 1.
    FG_Downgrade();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Downgrades"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("First"));
}
