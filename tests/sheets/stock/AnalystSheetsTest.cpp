// Splits, momentum, upgrades, downgrades and broker reports from the analyst site's replies.
#include "SheetTestHost.h"

#include "sheets/stock/StockSheets.h"

namespace {

// Each cell reads "r<row>c<col>", both counted from 1, so a test can tell which page row and cell
// ended up in a grid cell; Rows(4, 6) ends with r4c1 to r4c6.
QString Rows(int n, int cells = 3)
{
    QString out;
    for (int r = 1; r <= n; ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 1; c <= cells; ++c)
            out += QStringLiteral("<td>r%1c%2</td>").arg(r).arg(c);
        out += QStringLiteral("</tr>");
    }
    return out;
}

// Builds a reply the way the sheets read it: an HTTP status line and blank line, the marker
// comment, a TimeStamp paragraph closed by "End TimeStamp", the table, the end marker comment, and
// then any text in after, which lies outside the section.
QString History(const char* marker, const char* end, const QString& table, const QString& after = {})
{
    return QStringLiteral("HTTP/1.0 200 OK\r\n\r\n<!-- ") + QLatin1String(marker)
        + QStringLiteral(" --><p>TimeStamp 1</p><!-- End TimeStamp --><TABLE>") + table + QStringLiteral("</TABLE><!-- ")
        + QLatin1String(end) + QStringLiteral(" -->") + after;
}

} // namespace

using AnalystTest = SheetTest;

TEST_F(AnalystTest, FixturesBuildTheirSheets)
{
    struct Case
    {
        const char* fixture;
        const char* suffix;
        void (*build)();
        const char* kind;
        // Each triple is (grid row, grid column, expected text).
        QList<std::tuple<int, int, QString>> cells;
    };
    const QList<Case> cases = {
        {"sp.html", "_sp.Sh", FG_Split, "Split",
         {{0, 5, "An-Date"}, {1, 0, "TST\r\nSplits History"}, {2, 1, "2 for 1"}, {3, 2, "03/01/2019"}}},
        {"uph.html", "_uph.Sh", FG_UPH, "UPH",
         {{0, 2, "Comments on Test Corp"}, {1, 0, "TST\r\nUpgrades"}, {2, 1, "Alpha Securities"}, {3, 0, "11/19/25"}}},
        {"dnh.html", "_dnh.Sh", FG_DNH, "DNH", {{1, 0, "TST\r\nDowngrades"}, {3, 2, "Downgraded to Hold from Buy"}}},
        {"brp.html", "_brp.Sh", FG_BRP, "BRP", {{0, 0, "Date"}, {1, 1, "Alpha Securities"}, {2, 2, "Fourth quarter preview"}}},
        {"mr.html", "_mr.Sh", FG_NMR, "NMR",
         {{0, 0, "Test Corp Momentum Rating"}, {1, 0, "Momentum rating: 4 of 5"}, {4, 0, "rank: 212 of 4,800"}}},
    };
    for (const Case& c : cases) {
        Fixture(c.fixture, c.suffix);
        c.build();
        // On failure the cell (0,0) is printed, to show what the sheet held instead.
        ASSERT_TRUE(Message().isNull()) << c.kind << ": " << Cell(0, 0).toStdString();
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(Cell(r, col), text) << c.kind << " (" << r << "," << col << ")";
    }
}

TEST_F(AnalystTest, NoDataAndFailureMessages)
{
    const QString upFail = QStringLiteral("No upgrades were found for the symbol you requested, Test Corp (TST)");
    struct Case
    {
        const char* name;
        const char* suffix;
        void (*build)();
        QString page;
        QString message;
    };
    // Two wordings are pinned: a missing page names "Test Corp (TST)", while an "About" found
    // inside the section names only "TST". Every text must match exactly, spelling included.
    const QList<Case> cases = {
        {"split missing", "_sp.Sh", FG_Split, QString(), "No splits were found for the symbol you requested, TST"},
        {"split About inside", "_sp.Sh", FG_Split, "If Splits<table>About</Table>",
         "No splits were found for the symbol you requested, TST"},
        {"split lower-case end only", "_sp.Sh", FG_Split, "If Splits<table><tr></tr></table>",
         "No splits were found for the symbol you requested, TST"},
        {"momentum missing", "_mr.Sh", FG_NMR, QString(), "No data for the stock you requested, Test Corp (TST)"},
        {"momentum No", "_mr.Sh", FG_NMR,
         "If Momentum bgcolor=\"#cccc99\"><td>None</td><td>b</td><td>c</td><td>d</td> End Buy",
         "Brixantello did not find momentum ratings data for TST"},
        {"momentum three cells", "_mr.Sh", FG_NMR,
         "If Momentum bgcolor=\"#cccc99\"><td>a</td><td>b</td><td>c</td> End Buy",
         "No data for the stock you requested, Test Corp (TST)"},
        {"upgrades missing", "_uph.Sh", FG_UPH, QString(), upFail},
        {"upgrades About in table", "_uph.Sh", FG_UPH, History("If Upgrades", "End Upgrades", "<tr><td>About</td></tr>"),
         "No upgrades were found for the symbol you requested, TST"},
        {"no separate TimeStamp", "_uph.Sh", FG_UPH,
         "If Upgrades <!-- End TimeStamp --><table><tr><td>x</td></tr></table> End Upgrades", upFail},
        {"downgrades missing", "_dnh.Sh", FG_DNH, QString(),
         "No downgrads were found for the symbol you requested, Test Corp (TST)"},
        {"downgrades About", "_dnh.Sh", FG_DNH,
         History("If Downgrades", "End Downgrades", "<tr><td>About</td></tr>"),
         "No downgrade were found for the symbol you requested, TST"},
        {"broker missing", "_brp.Sh", FG_BRP, QString(),
         "No broker reports were found for the symbol you requested, Test Corp (TST)"},
        {"broker rows close in capitals", "_brp.Sh", FG_BRP,
         "If Broker TimeStamp End TimeStamp<table><TR><td>a</td></TR></table> End Broker",
         "No broker reports were found for the symbol you requested, Test Corp (TST)"},
    };
    // Cases named "missing" pass a null page.
    for (const Case& c : cases) {
        Page(c.suffix, c.page);
        c.build();
        EXPECT_EQ(Message(), c.message) << c.name;
    }
}

// An "About" after the table closes, or after the end marker, does not turn the sheet into a
// no-data message.
TEST_F(AnalystTest, AboutOutsideTheSectionIsNoVerdict)
{
    Page("_sp.Sh", QStringLiteral("If Splits<table>") + Rows(4, 6) + QStringLiteral("</Table><p>About us</p>"));
    FG_Split();
    ASSERT_TRUE(Message().isNull());
    // With Rows(4, 6) the fourth page row lands in grid row 2, so its first cell reads r4c1.
    EXPECT_EQ(Cell(2, 0), QStringLiteral("r4c1"));

    // The upgrades table uses the default three cells per row, so row 4's last cell r4c3 shows at
    // (2, 2).
    Page("_uph.Sh", History("If Upgrades", "End Upgrades", Rows(4), QStringLiteral("About Rozuza")));
    FG_UPH();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(2, 2), QStringLiteral("r4c3"));
}

// Row 2 comes from the empty <tr></tr>; in row 3 "Rozuza says" loses its site name to read "says",
// and cell d, a fourth cell past the three columns, is dropped.
TEST_F(AnalystTest, RowWalkAndCellFlow)
{
    // The first three rows never show; a row without cells gives an empty row; cells past
    // the columns are dropped; the site's name goes.
    Page("_dnh.Sh", History("If Downgrades", "End Downgrades",
                            Rows(3) + QStringLiteral("<tr></tr><tr><td>Rozuza says</td><td>b</td><td>c</td><td>d</td></tr>")));
    FG_DNH();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(G().Rows(), 4);
    EXPECT_EQ(Cell(2, 0), QString());
    EXPECT_EQ(Cell(3, 0), QStringLiteral("says"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("c"));
    EXPECT_EQ(G().RowHeight(3), 480);

    // Broker reports: empty cells take no place; the row the flow stopped in is hidden.
    Page("_brp.Sh", QStringLiteral("If Broker TimeStamp End TimeStamp<table><tr><td>skip</td></tr>"
                                   "<tr><td>a</td><td></td><td>b</td><td>c</td><td>d</td></tr></table> End Broker"));
    // The empty cell is skipped, so a, b and c fill grid row 0 and d starts row 1; rows 1 and 2
    // are then hidden at height 0.
    FG_BRP();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("b"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("d"));
    EXPECT_EQ(G().Rows(), 3);
    EXPECT_EQ(G().RowHeight(1), 0);
    EXPECT_EQ(G().RowHeight(2), 0);
}

// With no current symbol only CurrentView changes; the grid keeps its text.
TEST_F(AnalystTest, MomentumWithoutStockOnlySetsTheKind)
{
    CurrentSymbol.clear();
    G().setTextMatrix(0, 0, QStringLiteral("kept"));
    FG_NMR();
    EXPECT_EQ(CurrentView, QStringLiteral("NMR"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("kept"));
}
