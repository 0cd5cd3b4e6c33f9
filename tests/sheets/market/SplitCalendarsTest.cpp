// Stock-split calendars: five pages, each with its own columns.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

using SplitCalendarsTest = MarketTest;

// Each index has its own fixture, seven-column row 2, widths, link flag and title column; only
// index 3 puts the company in column 0 and its title there.
TEST_F(SplitCalendarsTest, EachCalendarWithItsColumns)
{
    struct Case
    {
        qint16 index;
        const char* fixture;
        const char* file;
        QStringList row2;
        QVector<int> widths;
        bool links;
        int titleCol;
    };
    // Widths add up to about 96 or 97 per cent, for example 25 + 6 × 12 = 97 for index 3. A 0
    // means a hidden column; narrower calendars leave those columns empty in row 2.
    const QList<Case> cases = {
        {0, "FMS_Today.html", "FMS_Today.Sh", {"ACME", "Acme Widgets", "2-1", "", "", "", ""}, {33, 33, 30, 0, 0, 0, 0}, false, 1},
        {1, "FMS_Week.html", "FMS_Week.Sh", {"CBLT", "Cobalt Mining", "2-1", "12/15", "12/14", "", ""}, {15, 36, 15, 15, 15, 0, 0}, true, 1},
        {2, "FMS_Next.html", "FMS_Next.Sh", {"ECHO", "Echo Systems", "3-1", "12/22", "12/21", "", ""}, {15, 36, 15, 15, 15, 0, 0}, true, 1},
        {3, "FMS_Rec.html", "FMS_Rec.Sh", {"Foxtrot Labs (FOXL)", "12/01", "12/20", "12/21", "2-1", "88.10", "+4.2%"}, {25, 12, 12, 12, 12, 12, 12}, false, 0},
        {4, "FMS_Tech.html", "FMS_Tech.Sh", {"HTL", "Hotel Tech", "9", "", "", "", ""}, {38, 29, 29, 0, 0, 0, 0}, false, 1},
    };
    const QStringList titles = {"Today's Splits", "This Week Splits", "Next Week's Splits", "Recently Announced Splits", "Top Tech Splits"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Copy(QLatin1String(c.fixture), QLatin1String(c.file));
        FG_FMS(c.index);
        // Each page has "About" in its footer, after the calendar: the calendar shows.
        ASSERT_TRUE(Message().isNull()) << Cell(0, 0).toStdString();
        // The view name carries the index, for example "FMS3".
        EXPECT_EQ(CurrentView, QStringLiteral("FMS") + QString::number(c.index));
        EXPECT_EQ(G().Cols(), 7);
        EXPECT_EQ(Texts()[2].split(QLatin1Char('|')), c.row2);
        EXPECT_EQ(Cell(1, c.titleCol), titles[c.index]);
        // 1 - titleCol is the other of columns 0 and 1; for index 3 that is column 1, and it must
        // be empty.
        EXPECT_EQ(Cell(1, 1 - c.titleCol), QString());
        EXPECT_TRUE(Look(1, c.titleCol).bold);
        EXPECT_EQ(Look(1, c.titleCol).backColor, 0xFFFFFFu);
        // The cell beside the title is white, except for index 3, where it keeps colour 0.
        EXPECT_EQ(Look(1, 1 - c.titleCol).backColor, c.index == 3 ? 0u : 0xFFFFFFu);
        EXPECT_EQ(Height(0), Unit());
        EXPECT_EQ(Height(1), 2 * Unit());
        EXPECT_EQ(Look(0, 0).alignment, 3);
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(WidthPct(G(), col), c.widths[col]) << col;
        EXPECT_EQ(IsLink(2, 0), c.links);
        // Links are checked on the first and last data rows; they appear only for the two week
        // calendars, indexes 1 and 2.
        EXPECT_EQ(IsLink(G().Rows() - 1, 0), c.links);
        EXPECT_FALSE(IsLink(2, 1));
    }
    // A line break inside a cell is taken out of the line.
    Copy(QStringLiteral("FMS_Today.html"), QStringLiteral("FMS_Today.Sh"));
    FG_FMS(0);
    EXPECT_EQ(Cell(3, 1), QStringLiteral("Baker &Sons"));
}

TEST_F(SplitCalendarsTest, EmptyCalendarsAndFailures)
{
    // The "no splits" fixture, stored under today's name, gives its own message and still sets the
    // view to "FMS0".
    Copy(QStringLiteral("FMS_None.html"), QStringLiteral("FMS_Today.Sh"));
    FG_FMS(0);
    EXPECT_EQ(Message(), QStringLiteral("No splits were found."));
    EXPECT_EQ(CurrentView, QStringLiteral("FMS0"));

    // A page with nothing but "Pay Date</table>" is not a failure: the grid keeps just its header
    // and title rows.
    Put(QStringLiteral("FMS_Week.Sh"), QStringLiteral("Pay Date</table>"));
    FG_FMS(1);
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(G().Rows(), 2);

    const QString message = QStringLiteral("Data is not available, connect to Internet, and update again .");
    Put(QStringLiteral("FMS_Rec.Sh"), QStringLiteral("% Chg <tr><td>a</td></table>"));
    // Indexes 2 and 3 fail on their pages, while 5 and -1 are out of range. Each still sets the
    // view, for example "FMS-1", and leaves grid updates enabled.
    for (qint16 index : {qint16(2), qint16(3), qint16(5), qint16(-1)}) {
        FG_FMS(index);
        EXPECT_EQ(Message(), message) << index;
        EXPECT_EQ(CurrentView, QStringLiteral("FMS") + QString::number(index));
        EXPECT_TRUE(G().updatesEnabled());
    }
}
