// Annual balance sheet and income statement: placement, styled rows, replacements, messages.
#include "SheetTestHost.h"

#include "sheets/stock/StockSheets.h"

namespace {

// The marker is followed by " (thousands)" before the table, and the page ends with a mixed-case
// "</Html>".
QString Statement(const char* marker, const QString& rows)
{
    return QStringLiteral("<HTML><body>") + QLatin1String(marker) + QStringLiteral(" (thousands)<table>") + rows
        + QStringLiteral("</table></body></Html>");
}

QString Row(const QStringList& cells)
{
    QString row = QStringLiteral("<tr>");
    for (const QString& c : cells)
        row += QStringLiteral("<td>") + c + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>");
}

// Six cells: the period label and five years. On the sheet, cell (0,0) shows the company name and
// cell (0,5) the last year, "2021".
const QString Header = Row({"Period", "2025", "2024", "2023", "2022", "2021"});

} // namespace

using AnnualTest = SheetTest;

TEST_F(AnnualTest, BalanceSheetFixtureReadsAsAStatement)
{
    Fixture("abs.html", "_ABS.Sh");
    FG_ABS();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Test Corp"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Dec 2025"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Annual Balance Sheet"));
    EXPECT_TRUE(Look(1, 0).bold);
    EXPECT_EQ(Look(1, 0).textStyle, 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Assets"));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("Cash & Equivalents"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("41,250"));
    EXPECT_EQ(Cell(16, 0), QStringLiteral("Liabilities & Shareholder's Equity"));
    EXPECT_EQ(Cell(33, 0), QStringLiteral("Shareholders' Equity"));
    // Section titles (Assets, Liabilities & Shareholder's Equity, Shareholders' Equity) are bold,
    // use text style 4 and get rows 480 high.
    for (int r : {2, 16, 33}) {
        EXPECT_EQ(Look(r, 0).textStyle, 4) << r;
        EXPECT_TRUE(Look(r, 0).bold) << r;
        EXPECT_EQ(G().RowHeight(r), 480) << r;
    }
    // Total rows are bold across all six columns, not only in the label.
    for (int r : {8, 24, 41})
        for (int c = 0; c < 6; ++c)
            EXPECT_TRUE(Look(r, c).bold) << r << "," << c;
    for (int r : {15, 32}) {
        EXPECT_EQ(Look(r, 3).backColor, 0xEFEDD1u);
        EXPECT_EQ(Look(r, 3).foreColor, 0xFFu);
    }
    EXPECT_EQ(G().ColAlignment(0), 1);
    EXPECT_EQ(G().ColAlignment(5), 7);
    // As on the market sheets, the last two rows are kept at zero height.
    EXPECT_EQ(G().RowHeight(G().Rows() - 1), 0);
    EXPECT_EQ(G().RowHeight(G().Rows() - 2), 0);
    EXPECT_EQ(G().TopRow(), 1);
    EXPECT_TRUE(G().Redraw());
}

TEST_F(AnnualTest, BalanceSheetPlacementCases)
{
    struct Case
    {
        const char* name;
        QString rows;
        int rowCount;
        QList<std::tuple<int, int, QString>> cells;
    };
    // The cases pin the label cleanups: "&amp;" becomes "&", every "ii" is removed ("Hawaii" reads
    // "Hawa"), and a doubled </font> closes only once. A three-cell row is continued by the next
    // page row, so Cash, 1, 2 and then 3, 4, 5 fill the one grid row 2.
    const QList<Case> cases = {
        {"one complete row", Header, 4, {{0, 0, "Test Corp"}, {0, 5, "2021"}, {1, 0, ""}}},
        {"section title of two cells closes its row",
         Header + Row({"Assets", "&nbsp;"}) + Row({"Cash", "1", "2", "3", "4", "5"}),
         6, {{1, 0, "Annual Balance Sheet"}, {2, 0, "Assets"}, {3, 0, "Cash"}, {3, 5, "5"}}},
        {"title written with &amp;", Header + Row({"Liabilities &amp; Shareholder's Equity", ""}), 5,
         {{2, 0, "Liabilities & Shareholder's Equity"}}},
        {"every ii goes", Header + Row({"Hawaii Land", "1", "2", "3", "4", "5"}), 5, {{2, 0, "Hawa Land"}}},
        {"double font closes once", Header + Row({"<font><b>Gross</b></font></font>", "1", "2", "3", "4", "5"}), 5,
         {{2, 0, "Gross"}}},
        {"short row continues on the next", Header + Row({"Cash", "1", "2"}) + Row({"3", "4", "5"}), 4,
         {{2, 2, "2"}, {2, 3, "3"}, {2, 5, "5"}}},
    };
    for (const Case& c : cases) {
        Page("_ABS.Sh", Statement("Annual Balance Sheet", c.rows));
        FG_ABS();
        ASSERT_TRUE(Message().isNull()) << c.name;
        EXPECT_EQ(G().Rows(), c.rowCount) << c.name;
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.name << " (" << r << "," << col << ")";
    }
}

TEST_F(AnnualTest, MessagesOfBothStatements)
{
    struct Case
    {
        void (*build)();
        const char* suffix;
        QString page;
        QString message;
    };
    const QString bad = QStringLiteral("The Test Corp\" annual income statement data is bad, connect to the Internet, and update again .");
    // A statement with one row of seven cells: the rows after it run past the sixth column.
    QFile f(QStringLiteral(BRIX_FIXTURES "/sheets/ais.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The extra seventh cell pushes every later cell one column on, so the rows after it run past
    // column 5 and the income statement reports bad data.
    const QString sevenCells = QString::fromLatin1(f.readAll()).replace(
        QStringLiteral("<TD align=right>72,936</TD></TR>"), QStringLiteral("<TD align=right>72,936</TD><TD>x</TD></TR>"));
    ASSERT_TRUE(sevenCells.contains(QStringLiteral("<TD>x</TD>")));
    // Balance-sheet failures give NoInfo and income-statement failures give the bad text. The ABS
    // cases are no page, no marker, a table never closed, and a row never closed.
    const QList<Case> cases = {
        {FG_ABS, "_ABS.Sh", QString(), NoInfo},
        {FG_ABS, "_ABS.Sh", QStringLiteral("<table><tr><td>x</td></tr></table>"), NoInfo},
        {FG_ABS, "_ABS.Sh", QStringLiteral("Annual Balance Sheet<table><tr><td>x</td></tr>"), NoInfo},
        {FG_ABS, "_ABS.Sh", QStringLiteral("Annual Balance Sheet<table><tr><td>x</td></table>"), NoInfo},
        {FG_AIS, "_AIS.Sh", QString(), bad},
        {FG_AIS, "_AIS.Sh", QStringLiteral("Annual Income Statement, no table"), bad},
        {FG_AIS, "_AIS.Sh", sevenCells, bad},
    };
    for (const Case& c : cases) {
        Page(c.suffix, c.page);
        c.build();
        EXPECT_EQ(Message(), c.message) << c.page.toStdString();
    }
}

TEST_F(AnnualTest, IncomeStatementStylesAndSpannedCells)
{
    QString rows = Header;
    // Item k lands in grid row k, after the header in row 0 and the title in row 1, so rows 2 to
    // 24 are Item 2 to Item 24 and the spanned row comes in row 25.
    for (int k = 2; k <= 24; ++k)
        rows += Row({QStringLiteral("Item %1").arg(k), "1", "2", "3", "4", "5"});
    rows += QStringLiteral("<tr><td>Spanned</td><td colspan=5>Note</td></tr>");
    Page("_AIS.Sh", Statement("Annual Income Statement", rows));
    FG_AIS();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Test Corp"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Annual Income Statement"));
    EXPECT_EQ(G().RowHeight(1), 480);
    // Only certain rows are bold in column 2: rows 4, 6, 9, 14 and 22, while row 5 is not.
    for (int r : {4, 6, 9, 14, 22})
        EXPECT_TRUE(Look(r, 2).bold) << r;
    EXPECT_FALSE(Look(5, 2).bold);
    for (int r : {16, 20, 24})
        EXPECT_EQ(Look(r, 1).backColor, 0xEFEDD1u) << r;
    // Rows 17 and 21 are underlined in column 0 and made 480 high.
    for (int r : {17, 21}) {
        EXPECT_TRUE(Look(r, 0).underline) << r;
        EXPECT_EQ(G().RowHeight(r), 480) << r;
    }
    // " colspan=5>" becomes four empty cells and one with the text: the row runs over
    // into the next grid row.
    EXPECT_EQ(Cell(25, 0), QStringLiteral("Spanned"));
    EXPECT_EQ(Cell(25, 1), QString());
    EXPECT_EQ(Cell(25, 5), QStringLiteral("Note"));
    // Cell (0,3) has alignment 4, while column 5 as a whole uses alignment 7.
    EXPECT_EQ(Look(0, 3).alignment, 4);
    EXPECT_EQ(G().ColAlignment(5), 7);
}

// A label in capitals that holds tag letters, such as "TD" in "TDS", keeps every letter, and the
// value in its row is read as usual.
TEST_F(AnnualTest, WordsInCapitalsKeepTheirLetters)
{
    QFile f(QStringLiteral(BRIX_FIXTURES "/sheets/abs.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Page("_ABS.Sh", QString::fromLatin1(f.readAll())
                        .replace(QStringLiteral("Short-Term Investments"), QStringLiteral("THE THEORY TDS")));
    FG_ABS();
    ASSERT_TRUE(Message().isNull());
    // Row 4 is the row the fixture gives "Short-Term Investments", so its value 18,400 stays the
    // same.
    EXPECT_EQ(Cell(4, 0), QStringLiteral("THE THEORY TDS"));
    EXPECT_EQ(Cell(4, 1), QStringLiteral("18,400"));
}
