// Earnings growth, history, estimates and trend from the one earnings page.
#include "SheetTestHost.h"

#include "gridview/frmZoom.h"
#include "sheets/stock/StockSheets.h"

#include <QApplication>

using EarningsTest = SheetTest;

// Each of the four earnings builders is run against the same stored fixture page. Each sheet is
// checked for its own size, title and sample cells. Some checks hold for every sheet: the title
// cell is bold with textStyle 3, row 0 is 480 high, and cells (2,2) and (0,2) have alignments 7
// and 3.
TEST_F(EarningsTest, FourSheetsFromTheFixture)
{
    struct Case
    {
        // A plain function pointer, so the free builders FG_EG, FG_EH, FG_ER and FG_EC can be
        // listed directly in the table.
        void (*build)();
        const char* kind;
        int rows, cols;
        QString title;
        // Each tuple is row, column and expected text. Headings that the sheet breaks over two
        // lines hold "\r\n" at the break.
        QList<std::tuple<int, int, QString>> cells;
    };
    const QList<Case> cases = {
        {FG_EG, "EG", 4, 7, "TST\r\nEarnings Growth",
         {{0, 1, "TST"}, {0, 6, "P/E \r\n(relative)"}, {1, 0, "Current Qtr"}, {3, 0, "Past 5 Years"}, {1, 1, "12.5%"},
          {3, 6, "1.41"}, {0, 4, "S&P 500"}}},
        {FG_EH, "EH", 5, 6, "TST\r\nEarnings History",
         {{0, 2, "Mar 2025"}, {4, 0, "Surprise %"}, {4, 5, "5.0%"}, {3, 4, "-0.02"}}},
        {FG_ER, "ER", 7, 5, "TST\r\nEarnings Estimates",
         {{0, 1, "Current Qtr \r\n(Mar 2026)"}, {1, 0, "Avg Estimate"}, {6, 0, "Growth"}, {1, 1, "0.86"}, {6, 4, "12.6%"}}},
        {FG_EC, "EC", 6, 5, "TST\r\nConsensus EPS Trend",
         {{0, 4, "Next Year \r\n(Dec 2027)"}, {1, 0, "Current"}, {5, 0, "90 Days Ago"}, {5, 4, "3.79"}}},
    };
    // The fixture is stored once, before the loop, under "_ee.Sh". All four builds read that one
    // page.
    Fixture("ee.html", "_ee.Sh");
    for (const Case& c : cases) {
        c.build();
        // An ASSERT ends the loop at the first sheet that shows a message, because the cell checks
        // after it would only read the message cell.
        ASSERT_TRUE(Message().isNull()) << c.kind;
        // CurrentView must carry the kind of the sheet just built, for example "EG" right after
        // FG_EG.
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        EXPECT_EQ(G().Rows(), c.rows) << c.kind;
        EXPECT_EQ(G().Cols(), c.cols) << c.kind;
        EXPECT_EQ(Cell(0, 0), c.title) << c.kind;
        EXPECT_TRUE(Look(0, 0).bold) << c.kind;
        EXPECT_EQ(Look(0, 0).textStyle, 3) << c.kind;
        EXPECT_EQ(G().RowHeight(0), 480) << c.kind;
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.kind << " (" << r << "," << col << ")";
        EXPECT_EQ(Look(2, 2).alignment, 7) << c.kind;
        EXPECT_EQ(Look(0, 2).alignment, 3) << c.kind;
    }
}

// Growth pages with one data cell are fed to FG_EG to show how a figure cell is split into rows.
// Figures fill downward first: in a 4 by 7 sheet, figure k goes to row 1 + k % 3 and column k / 3.
// The 21st figure (k = 20) therefore lands at (3,6), and a 22nd has no place.
TEST_F(EarningsTest, FigureCellCases)
{
    struct Case
    {
        const char* name;
        QString data;
        QList<std::tuple<int, int, QString>> cells;
        bool blank; // the sheet is replaced by the empty message
    };
    const QList<Case> cases = {
        {"three lines, three rows", "<td>a<br>b<br>c</td>", {{1, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}}, false},
        {"capital BR is not split", "<td>a<BR>b</td>", {{1, 0, "ab"}, {2, 0, ""}}, false},
        {"blank and entity cells take a place", "<td> </td><td>&nbsp;</td><td></td><td>x</td>",
         {{1, 0, " "}, {2, 0, "&nbsp;"}, {3, 0, "x"}}, false},
        {"21 figures fill the sheet", QStringLiteral("<td>") + QStringLiteral("1<br>").repeated(20) + QStringLiteral("21</td>"),
         {{1, 0, "1"}, {3, 6, "21"}}, false},
        // The grid has room for 21: the 22nd replaces what was placed by the empty message.
        {"22nd figure does not fit", QStringLiteral("<td>") + QStringLiteral("1<br>").repeated(21) + QStringLiteral("22</td>"),
         {}, true},
    };
    for (const Case& c : cases) {
        // The stored page is replaced by a minimal growth page: the marker, one heading row, and
        // one data row holding the case's cells.
        Page("_ee.Sh", QStringLiteral("Earnings Growth<table><tr><th>h</th></tr><tr>") + c.data
                           + QStringLiteral("</tr></table>"));
        // The grid starts each case with one row, so the checked cells come from this build's
        // layout.
        G().setRows(1);
        FG_EG();
        // A null optional means the sheet stayed. An empty string means the empty message replaced
        // it.
        EXPECT_EQ(Shown(), c.blank ? std::optional<QString>(QString()) : std::nullopt) << c.name;
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.name;
    }
}

// A heading with no text takes no column, while a heading of one blank still takes one. That is
// why "A (x)" lands in column 2 and "B" in column 3.
TEST_F(EarningsTest, HeadingsAndMissingPieces)
{
    Page("_ee.Sh", QStringLiteral("Earnings History<table><tr><th></th><th> </th><th>A (x)</th><th></th><th>B</th></tr>"
                                  "<tr><td>1</td></tr></table>"));
    FG_EH();
    EXPECT_EQ(Cell(0, 1), QStringLiteral(" "));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("A (x)"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("B"));

    // "kept" is written into the title cell before each failing build. Each page lacks something:
    // there is no page at all, a growth table with only headings, or an estimates section with an
    // upper-case TABLE tag.
    G().setTextMatrix(0, 0, QStringLiteral("kept"));
    for (const QString& page : {QString(), QStringLiteral("Earnings Growth<table><tr><th>h</th></tr></table>"),
                                QStringLiteral("Earnings Estimates &amp;<TABLE><tr><th>h</th></tr></TABLE>")}) {
        Page("_ee.Sh", page);
        FG_EG();
        EXPECT_EQ(Message(), NoInfo);
        FG_ER();
        EXPECT_EQ(Message(), NoInfo);
        // Even after a failed build, CurrentView names the sheet that was asked for.
        EXPECT_EQ(CurrentView, QStringLiteral("ER"));
    }
}

// ZoomMode -1 asks for a zoom. The earnings sheet is still drawn into the main grid, and no
// frmZoom widget is created.
TEST_F(EarningsTest, ZoomRequestDoesNotDivertEarnings)
{
    Fixture("ee.html", "_ee.Sh");
    ZoomMode = -1;
    FG_EH();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("TST\r\nEarnings History"));
    int zooms = 0;
    // qobject_cast gives null for any widget that is not a frmZoom, so only zoom windows are
    // counted.
    for (QWidget* w : QApplication::allWidgets())
        zooms += qobject_cast<frmZoom*>(w) ? 1 : 0;
    EXPECT_EQ(zooms, 0);
}
