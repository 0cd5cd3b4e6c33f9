// Insider trades and quarterly filings: the cut to the page's end, the link split, hidden
// address columns and the quoted parts.
#include "SheetTestHost.h"

#include "sheets/stock/StockSheets.h"

namespace {

// The marker, three tables and then the trades table of the given rows.
QString InsiderPage(const QString& rows)
{
    // A menu table comes before the "Insider Trades" marker and three filler tables follow it. The
    // fourth table after the marker holds the given rows, and the page ends with "</html>".
    return QStringLiteral("<html><table><tr><td>menu</td></tr></table>Insider Trades")
        + QStringLiteral("<table><tr><td>a</td></tr></table>").repeated(3) + QStringLiteral("<table>") + rows
        + QStringLiteral("</table></html>");
}

// A "Sort By" table is followed by the filings table, whose first row is a single heading cell.
// The case rows come after that heading.
QString FilingsPage(const QString& rows)
{
    return QStringLiteral("<html><table><tr><td>Sort By</td></tr></table><table><tr><th>Head</th></tr>") + rows
        + QStringLiteral("</table></html>");
}

} // namespace

using InsiderTest = SheetTest;

// The fixture sheet puts headings in row 0 and the 720-high title in row 1, with trades from row
// 2. The link target sits in column 1, which has width 0. The name cell is red and underlined. The
// two spare rows at the end have height 0.
TEST_F(InsiderTest, TradesFixture)
{
    Fixture("it.html", "_it.Sh");
    FG_IT();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("IT"));
    // Header row without cells, four trades, two spare rows.
    EXPECT_EQ(G().Rows(), 8);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Name"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Test Corp\r\nInsider Trades"));
    EXPECT_EQ(G().RowHeight(1), 720);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("2026-01-05"));
    // The href of the name link is split into its own cell in the hidden column, and the link text
    // goes to column 2.
    EXPECT_EQ(Cell(2, 1), QStringLiteral("/insider/doe.html"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("Doe Jane"));
    EXPECT_EQ(Cell(2, 7), QStringLiteral("$412,000"));
    EXPECT_EQ(Look(2, 2).foreColor, 0xFF0000u);
    EXPECT_TRUE(Look(2, 2).underline);
    EXPECT_EQ(G().ColWidth(1), 0);
    EXPECT_EQ(G().ColAlignment(6), 7);
    EXPECT_EQ(G().RowHeight(6), 0);
    EXPECT_EQ(G().RowHeight(7), 0);
}

// An href ending in ".html" is split off into its own cell. One ending in ".htm" stays whole,
// joined to its text by a quote, for example "a/b.htm\"X". Line ends inside a cell are kept as
// written.
TEST_F(InsiderTest, TradeCellCases)
{
    struct Case
    {
        const char* name;
        QString rows;
        QList<std::tuple<int, int, QString>> cells;
    };
    const QList<Case> cases = {
        {"link split", "<tr><TD>d</TD><td><a href=\"a/b.html\">Doe Jane</a></td></tr>",
         {{1, 1, "a/b.html"}, {1, 2, "Test Corp\r\nInsider Trades"}}},
        {"other link kept whole", "<tr><td>d</td><td><a href=\"a/b.htm\">X</a></td><td>t</td></tr>"
                                  "<tr><td>d</td><td><a href=\"a/b.htm\">X</a></td><td>t</td></tr>",
         {{2, 1, "a/b.htm\"X"}, {2, 2, "t"}}},
        {"line ends kept", "<tr><td>x</td></tr><tr><td>a\r\nb</td></tr>", {{2, 0, "a\r\nb"}}},
    };
    for (const Case& c : cases) {
        Page("_it.Sh", InsiderPage(c.rows));
        FG_IT();
        // Each case must give a sheet; if the message replaced it, the cell checks would be
        // meaningless.
        ASSERT_TRUE(Message().isNull()) << c.name;
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.name;
    }
}

// Four pages show the missing-page message: no page at all, a marker followed by only one table, a
// marker with no table after it, and the correct layout whose only row is never closed.
TEST_F(InsiderTest, PagesWithoutTradesShowTheMessage)
{
    for (const QString& page : {QString(), QStringLiteral("Insider Trades<table><tr><td>x</td></tr></table></html>"),
                                QStringLiteral("<table></table>Insider Trades no end"),
                                InsiderPage(QStringLiteral("<tr><td>open row"))}) {
        Page("_it.Sh", page);
        FG_IT();
        EXPECT_EQ(Message(), NoInfo) << page.toStdString();
    }
    // A row wider than the sheet is no missing page: the empty message replaces the sheet.
    Page("_it.Sh", InsiderPage(QStringLiteral("<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td>"
                                              "<td>6</td><td>7</td><td>8</td><td>9</td></tr>")));
    // Shown() returns an empty string here, which tells this case apart from the NoInfo text
    // above.
    FG_IT();
    EXPECT_EQ(Shown(), QString());
}

// Row 0 holds headings, row 1 the title, and filings start at row 2. The filing's text link goes
// to column 4, which has width 0. The last row is hidden at height 0.
TEST_F(InsiderTest, FilingsFixture)
{
    Fixture("qr.html", "_qr.Sh");
    FG_QR();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("QR"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Fillings"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Test Corp Quarterly Reports"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("2026-02-10"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral(" 10-Q")); // the blank before ALT= stays
    EXPECT_EQ(Cell(2, 4), QStringLiteral("/edgar/tst/0001.txt"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("Annual report"));
    EXPECT_EQ(Look(3, 1).foreColor, 0xFF0000u);
    EXPECT_EQ(G().Rows(), 5);
    EXPECT_EQ(G().RowHeight(4), 0);
    EXPECT_EQ(G().ColWidth(4), 0);
}

// Worked examples of cell splitting. "12:30" becomes "12" and "30" in columns 0 and 1, which
// pushes "x" to column 2. In "a\"q\"b", "b" lands in column 1 and the quoted "q" in column 4.
// "&nbsp;" takes a column but shows empty, while an empty cell takes none. "N/A" shows as "N".
TEST_F(InsiderTest, FilingCellCases)
{
    struct Case
    {
        const char* name;
        QString row;
        QList<std::tuple<int, int, QString>> cells;
        std::optional<QString> message; // nullopt: the sheet is shown
    };
    // sheet is a null optional, meaning the sheet is shown. empty is an empty string, meaning the
    // one blank cell replaced the sheet. NoInfo is the missing-page message.
    const std::optional<QString> sheet, empty = QString(); // empty: the one blank cell
    const QList<Case> cases = {
        {"nbsp takes a column", "<td>&nbsp;</td><td>b</td>", {{2, 0, ""}, {2, 1, "b"}}, sheet},
        {"empty takes none", "<td></td><td>b</td>", {{2, 0, "b"}}, sheet},
        {"quoted part moves right", "<td>d</td><td>a\"q\"b</td>", {{2, 1, "b"}, {2, 4, "q"}}, sheet},
        {"colon splits", "<td>12:30</td><td>x</td>", {{2, 0, "12"}, {2, 1, "30"}, {2, 2, "x"}}, sheet},
        {"N/A shows as N", "<td>N/A</td>", {{2, 0, "N"}}, sheet},
        {"unclosed quote", "<td>a\"q</td>", {}, NoInfo},
        {"eight cells do not fit", "<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td>",
         {}, empty},
        {"a quoted part beyond the hidden columns", "<td>1</td><td>2</td><td>3</td><td>4</td><td>a\"q\"</td>", {}, empty},
    };
    for (const Case& c : cases) {
        // Each case is wrapped as one row placed right after the heading row.
        Page("_qr.Sh", FilingsPage(QStringLiteral("<tr>") + c.row + QStringLiteral("</tr>")));
        FG_QR();
        EXPECT_EQ(Shown(), c.message) << c.name;
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.name;
    }
}
