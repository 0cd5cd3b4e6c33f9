// The world markets sheet: four regions under title rows.
#include "MarketTestHost.h"

#include "core/ui/ProgramImages.h"
#include "sheets/market/MarketSheets.h"
#include "tree/ScrollToSection.h"

namespace {

// A region: its word in a row of its own, then rows of cells, then a closing row.
QString RegionRows(const QString& word, const QStringList& rows)
{
    // The region's word sits alone in a one-cell row ahead of its rows; the missing-region case, a
    // page with "Americas Asia Africa" and no "Europe", gives the empty message instead of a
    // sheet.
    QString out = QStringLiteral("<tr><td>") + word + QStringLiteral("</td></tr>");
    for (const QString& r : rows)
        out += r;
    // The closing row of one empty cell is counted as a page row too. That is why the row-count
    // test adds 1 per region: with perRegion = 1 there are 4 × (1 + 1) = 8 page rows and 3 + 8 =
    // 11 grid rows.
    return out + QStringLiteral("<tr><td></td></tr>");
}

// Each string becomes one <td> cell, in order and without escaping, so a cell may carry tags such
// as "<a>a</a>".
QString Row(const QStringList& cells)
{
    QString out = QStringLiteral("<tr>");
    for (const QString& c : cells)
        out += QStringLiteral("<td>") + c + QStringLiteral("</td>");
    return out + QStringLiteral("</tr>");
}

// The same row list goes under all four regions, so an extraRow appears once in each region, four
// times in all, each time after the perRegion index rows.
QString WorldPage(int perRegion, const QString& extraRow = QString())
{
    QStringList rows;
    for (int i = 0; i < perRegion; ++i)
        rows << Row({"Land", "Index", "^IX", "Dec 12", "100.0", "+1.0", "+1%", "Chart"});
    if (!extraRow.isEmpty())
        rows << extraRow;
    return QStringLiteral("<TABLE>") + RegionRows(QStringLiteral("Americas"), rows) + RegionRows(QStringLiteral("Asia"), rows)
        + RegionRows(QStringLiteral("Europe"), rows) + RegionRows(QStringLiteral("Africa"), rows) + QStringLiteral("</TABLE>");
}

} // namespace

using WorldMarketsTest = MarketTest;

// Runs the sheet on the stored Market.html page, whose region words show as the longer titles
// checked below ("Asia/Pacific", "Africa/Middle East").
TEST_F(WorldMarketsTest, FixtureRegionsArrowsAndLinks)
{
    Copy(QStringLiteral("Market.html"), QStringLiteral("Market.Sh"));
    FG_WMarket();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("WM"));
    ASSERT_EQ(G().Cols(), 12);
    EXPECT_EQ(Texts()[0], QStringLiteral("|Name||Symbol|Date|Last Trade|Change|% Change|More Info|||"));
    EXPECT_EQ(Texts()[2], QStringLiteral("|Argentina|MerVal|^MERV|Dec 12|512.40|+4.10|+0.81%|Chart|News||"));
    // A figure with thousands separators stays one cell; only the "More Info" list splits.
    EXPECT_EQ(Texts()[3], QStringLiteral("|Brazil|Bovespa|^BVSP|Dec 12|15,210.00|-120.50|-0.79%|Chart|News||"));
    EXPECT_EQ(Texts()[7], QStringLiteral("|Hong Kong|Hang Seng|^HSI|Dec 12|15,102.55|+210.10|+1.41%|Chart|News||"));
    // In an index row only the symbol column (3) and the two "More Info" columns (8, 9) are links.
    for (int c = 1; c < 10; ++c)
        EXPECT_EQ(IsLink(3, c), c == 3 || c == 8 || c == 9) << c;
    // Title rows sit at 1, 5, 9 and 13: each region in the fixture has three index rows after its
    // title.
    const QList<std::pair<int, QString>> titles = {{1, "Americas"}, {5, "Asia/Pacific"}, {9, "Europe"}, {13, "Africa/Middle East"}};
    for (const auto& [row, title] : titles) {
        EXPECT_EQ(Cell(row, 1), title);
        EXPECT_TRUE(Look(row, 1).bold);
        EXPECT_EQ(Look(row, 11).backColor, 0xFFFFFFu);
        EXPECT_EQ(Height(row), 2 * Unit());
    }
    EXPECT_EQ(Look(2, 0).picture.toImage(), LoadResPicture(QStringLiteral("UP")).toImage());
    EXPECT_EQ(Look(3, 0).picture.toImage(), LoadResPicture(QStringLiteral("DN")).toImage());
    EXPECT_TRUE(Look(8, 0).picture.isNull()); // "0.00"
    for (int c : {3, 8, 9})
        EXPECT_TRUE(IsLink(2, c)) << c;
    EXPECT_FALSE(IsLink(2, 1));
    EXPECT_EQ(Height(0), Unit());
    EXPECT_EQ(Height(2), Unit());
    // The last two grid rows are kept at zero height, so they take no space on screen.
    EXPECT_EQ(Height(G().Rows() - 1), 0);
    EXPECT_EQ(Height(G().Rows() - 2), 0);
    EXPECT_EQ(WidthPct(G(), 1), 20);
    EXPECT_EQ(G().BackColor(), 0xE8FFFFu);
    G().resize(600, 80); // small enough to scroll
    ScrollToSection(G(), QStringLiteral("Africa/Middle East"));
    EXPECT_EQ(G().TopRow(), 13);
}

TEST_F(WorldMarketsTest, RowCountsCommasTabsAndWideRows)
{
    // Expected counts are 3 + 4 × (perRegion + 1): 7 rows for 0, 11 for 1 and 19 for 3.
    for (int perRegion : {0, 1, 3}) {
        Put(QStringLiteral("Market.Sh"), WorldPage(perRegion));
        FG_WMarket();
        ASSERT_TRUE(Message().isNull());
        // n page rows in all (each region's closing row included): Rows = 3 + n.
        EXPECT_EQ(G().Rows(), 3 + 4 * (perRegion + 1)) << perRegion;
    }
    // A row too short to reach "More Info" keeps its commas as well.
    Put(QStringLiteral("Market.Sh"), WorldPage(1, Row({"A\tB", "x, y", "^Y", "d", "1,000", "-1", "-1%", "<a>a</a>,<a>b</a>"})
                                                       + Row({"Note, later"})));
    // Grid row 2 is the plain "Land" row, row 3 the wide extra row and row 4 the one-cell "Note,
    // later" row, all in the Americas region.
    FG_WMarket();
    EXPECT_EQ(Texts()[4], QStringLiteral("|Note, later||||||||||"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("A B"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("x, y"));
    EXPECT_EQ(Cell(3, 5), QStringLiteral("1,000"));
    EXPECT_EQ(Look(3, 0).picture.toImage(), LoadResPicture(QStringLiteral("DN")).toImage());
    // "<a>a</a>,<a>b</a>" in the More Info cell is split at the comma into columns 8 and 9, with
    // the tags dropped.
    EXPECT_EQ(Cell(3, 8), QStringLiteral("a"));
    EXPECT_EQ(Cell(3, 9), QStringLiteral("b"));
    EXPECT_TRUE(IsLink(3, 9));

    // Eleven cells fit; a twelfth turns the sheet into the empty message.
    Put(QStringLiteral("Market.Sh"), WorldPage(1, Row(QStringList(11, QStringLiteral("c")))));
    FG_WMarket();
    EXPECT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(3, 11), QStringLiteral("c"));
    // Twelve cells leave the grid blank rather than showing "No Data were found", but the view is
    // still switched to WM.
    Put(QStringLiteral("Market.Sh"), WorldPage(1, Row(QStringList(12, QStringLiteral("c")))));
    FG_WMarket();
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(CurrentView, QStringLiteral("WM"));
    // A missing region or a missing page gives the message.
    for (const QString& page : {QStringLiteral("<table>Americas Asia Africa</table>"), QString()}) {
        // A null page stands for no page at all: the cached file is removed instead of written.
        if (page.isNull())
            QFile::remove(CachePathOf(QStringLiteral("Market.Sh")));
        else
            Put(QStringLiteral("Market.Sh"), page);
        FG_WMarket();
        EXPECT_EQ(Message(), QStringLiteral("No Data were found"));
        EXPECT_EQ(CurrentView, QStringLiteral("WM"));
    }
}
