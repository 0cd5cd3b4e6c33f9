// The IPO lists: four calendars, the withdrawals, the latest events and the news.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

namespace {

struct CalendarSheet
{
    void (*build)();
    const char* kind;
    const char* file;
    const char* fixture;
    int cols;
    int titleCol;
    const char* title;
    quint32 titleBack;
    QVector<int> links;
    const char* message;
    bool pricingHeights; // trailing rows hidden before rows 0 and 1 get their height
};

const QList<CalendarSheet>& Calendars()
{
    static const QList<CalendarSheet> list = {
        {FG_IPO_Price, "IPO_Price", "IPO_Prc.sh", "IPO_Prc.html", 14, 1, "IPO Pricings", 0, {1, 5, 13},
         "Brixantello do not have IPO Prices informain.", true},
        {FG_IPO_Gain, "IPO_Gain", "IPO_G3.sh", "IPO_G3.html", 14, 0, "IPO Gainers", 0xFFFFFF, {1, 6, 13},
         "Brixantello do not have IPO Gain informain.", false},
        {FG_IPO_Loss, "IPO_Loss", "IPO_L3.sh", "IPO_L3.html", 14, 0, "IPO Losers", 0xFFFFFF, {1, 6, 13},
         "Brixantello do not have IPO Loss informain.", false},
        {FG_IPO_Reg, "IPO_Reg", "IPO_Reg.sh", "IPO_Reg.html", 8, 1, "IPO Registrations", 0xFFFFFF, {7},
         "Brixantello do not have IPO registration informain.", false},
    };
    return list;
}

// A calendar page of n rows of `cells` cells.
QString CalendarPage(int n, int cells = 3, const QString& open = QStringLiteral("<html>"))
{
    QString page = open + QStringLiteral("<table><tr><td>More Info</td></tr>");
    for (int r = 0; r < n; ++r) {
        page += QStringLiteral("<tr>");
        for (int c = 0; c < cells; ++c)
            page += QStringLiteral("<td>r%1c%2</td>").arg(r).arg(c);
        page += QStringLiteral("</tr>");
    }
    return page + QStringLiteral("</table></html>");
}

} // namespace

using IpoSheetsTest = MarketTest;

TEST_F(IpoSheetsTest, CalendarFixtures)
{
    for (const CalendarSheet& c : Calendars()) {
        SCOPED_TRACE(c.kind);
        Copy(QLatin1String(c.fixture), QLatin1String(c.file));
        c.build();
        ASSERT_TRUE(Message().isNull()) << Cell(0, 0).toStdString();
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        EXPECT_EQ(G().Cols(), c.cols);
        EXPECT_EQ(Cell(1, c.titleCol), QLatin1String(c.title));
        EXPECT_TRUE(Look(1, c.titleCol).bold);
        EXPECT_EQ(Look(1, c.titleCol).backColor, c.titleBack);
        EXPECT_EQ(Height(0), 2 * Unit());
        EXPECT_EQ(Height(1), 2 * Unit());
        EXPECT_EQ(Height(G().Rows() - 1), 0);
        EXPECT_EQ(Height(G().Rows() - 2), 0);
        EXPECT_EQ(Look(0, 0).alignment, 4);
        // Link columns: the listed ones and every one after the second (the "More Info" items).
        for (int col = 0; col < c.cols; ++col)
            if (!Cell(2, col).isEmpty()) {
                EXPECT_EQ(IsLink(2, col), c.links.contains(col) || (c.links.size() > 1 && col > c.links[1])) << col;
            }
    }
    // Pricings: the comma splits "More Info" into links of their own.
    Copy(QStringLiteral("IPO_Prc.html"), QStringLiteral("IPO_Prc.sh"));
    FG_IPO_Price();
    EXPECT_EQ(Texts()[2], QStringLiteral("12/10|Acme Widgets Inc|ACMW|$14-$16|$15.00|Profile|News|||||||"));
    EXPECT_EQ(Texts()[0].section(QLatin1Char('|'), 0, 5), QStringLiteral("Offer Date|Company|Symbol|Proposed Price|Initial Price|More Info"));
    EXPECT_EQ(Height(3), 2 * Unit());
    EXPECT_EQ(WidthPct(G(), 1), 25);
    EXPECT_EQ(WidthPct(G(), 13), 9);
    // Registrations: the row just written is the tall one, and "<HTML>" is found.
    Copy(QStringLiteral("IPO_Reg.html"), QStringLiteral("IPO_Reg.sh"));
    FG_IPO_Reg();
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Hotel Data, Inc."));
    EXPECT_EQ(Height(2), 2 * Unit());
    EXPECT_EQ(Cell(0, 5), QStringLiteral("Proposed or Initial Price"));
}

TEST_F(IpoSheetsTest, CalendarRowCountsHeightsAndFailures)
{
    for (const CalendarSheet& c : Calendars()) {
        SCOPED_TRACE(c.kind);
        for (int n : {0, 1, 3}) {
            Put(QLatin1String(c.file), CalendarPage(n));
            c.build();
            ASSERT_TRUE(Message().isNull()) << n;
            EXPECT_EQ(G().Rows(), n + 3) << n;
            EXPECT_EQ(Height(n + 2), 0) << n;
            EXPECT_EQ(Height(n + 1), n == 0 && !c.pricingHeights ? 0 : (n == 0 ? 2 * Unit() : 0)) << n;
        }
        // Only the registrations find "<HTML>"; "</HTML>" is found by none.
        Put(QLatin1String(c.file), CalendarPage(1, 3, QStringLiteral("<HTML>")));
        c.build();
        EXPECT_EQ(Message().isNull(), QLatin1String(c.kind) == QLatin1String("IPO_Reg"));
        // A row wider than the grid keeps the rows written before it.
        Put(QLatin1String(c.file), CalendarPage(1, c.cols + 1));
        c.build();
        EXPECT_TRUE(Message().isNull());
        EXPECT_TRUE(Texts().join(QLatin1Char('|')).contains(QStringLiteral("r0c1")));
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        EXPECT_TRUE(G().Redraw());
        // A missing marker and a missing page: the message.
        for (const QString& page : {QStringLiteral("<html><table></table></html>"), QString()}) {
            if (page.isNull())
                QFile::remove(CachePathOf(QLatin1String(c.file)));
            else
                Put(QLatin1String(c.file), page);
            c.build();
            EXPECT_EQ(Message(), QLatin1String(c.message));
            EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        }
    }
}

// A company name with a comma keeps its cell, and the rest of its row its columns: only a
// "More Info" list is split into a link cell per entry.
TEST_F(IpoSheetsTest, CommaNamesKeepTheirRow)
{
    struct Case
    {
        void (*build)();
        const char* fixture;
        const char* file;
        int row;
        const char* texts;
        QVector<int> links; // of the row's cells that hold a text
    };
    const Case cases[] = {
        {FG_IPO_Price, "IPO_Prc.html", "IPO_Prc.sh", 3, "12/09|Baker, Stone and Co|BKST|$10-$12|$11.50|Profile|Filing|||||||",
         {1, 5, 6}},
        {FG_IPO_Gain, "IPO_G3.html", "IPO_G3.sh", 3, "Echo Software, Inc.|ECSW|09/18|$9.00|$17.10|+90.0%|Profile|||||||",
         {1, 6}},
        {FG_IPO_Loss, "IPO_L3.html", "IPO_L3.sh", 3, "Golf Holdings, Ltd.|GLFH|07/30|$11.00|$8.25|-25.0%|Profile|||||||",
         {1, 6}},
        {FG_IPO_Last, "IPO_lts.html", "IPO_lts.sh", 2, "12/09|BKST|Baker, Stone and Co|$11.50|Priced|Profile||||||||", {1, 5}},
        {FG_IPO_With, "IPO_wp.html", "IPO_wp.sh", 4, "11/30|Lima Labs, Inc.|LIMA|1,500,000|$6-$8|08/02|Profile", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Copy(QLatin1String(c.fixture), QLatin1String(c.file));
        c.build();
        ASSERT_TRUE(Message().isNull());
        ASSERT_GT(G().Rows(), c.row);
        EXPECT_EQ(Texts()[c.row], QLatin1String(c.texts));
        EXPECT_GT(Height(c.row), 0); // a row the user sees
        for (int col = 0; col < G().Cols(); ++col)
            if (!Cell(c.row, col).isEmpty()) {
                EXPECT_EQ(IsLink(c.row, col), c.links.contains(col)) << col;
            }
    }
}

TEST_F(IpoSheetsTest, Withdrawals)
{
    Copy(QStringLiteral("IPO_wp.html"), QStringLiteral("IPO_wp.sh"));
    FG_IPO_With();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("IPO_With"));
    // "<br>" becomes a line break; the page's last cell is never read: "Profile" is ours.
    EXPECT_EQ(Texts()[2], QStringLiteral("12/05|Juniper Foods\r\nHoldings|JNPR|4,000,000|$10-$12|09/14|Profile"));
    // A two-character symbol gets no "Profile", but the cell is still a link.
    EXPECT_EQ(Texts()[3], QStringLiteral("12/02|Kilo Metals and Mining|KM|2,000,000|$8-$10|08/30|"));
    EXPECT_TRUE(IsLink(3, 6));
    EXPECT_FALSE(IsLink(3, 1));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("IPO Withdrawals"));
    EXPECT_EQ(Look(1, 1).backColor, 0u);

    // ", " still splits a "More Info" list, whose first entry then is read (the last never
    // is), but no other cell: the name keeps its comma, the shares their separators.
    Put(QStringLiteral("IPO_wp.sh"), QStringLiteral("<html>More Info<tr><td>d<td>Kilo, Mining<td>KMX<td>1,000<td>$5<td>f"
                                                    "<td><a>Info</a>, <a>News</a></td></tr><tr></tr><tr></tr></table></html>"));
    FG_IPO_With();
    EXPECT_EQ(Texts()[2], QStringLiteral("d|Kilo, Mining|KMX|1,000|$5|f|Info"));

    QFile::remove(CachePathOf(QStringLiteral("IPO_wp.sh")));
    FG_IPO_With();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have IPO Withdrawals informain."));
}

TEST_F(IpoSheetsTest, LatestEvents)
{
    Copy(QStringLiteral("IPO_lts.html"), QStringLiteral("IPO_lts.sh"));
    FG_IPO_Last();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("IPO_Last"));
    EXPECT_EQ(Texts()[1], QStringLiteral("12/10|ACMW|Latest IPO Events|$15.00|Priced|Profile|News|||||||"));
    EXPECT_TRUE(Look(1, 2).bold);
    EXPECT_EQ(Look(1, 0).backColor, 0xFFFFFFu);
    EXPECT_EQ(Cell(3, 2), QStringLiteral("Hotel Data")); // over "Latest Filings", and "&nbsp;" a blank
    EXPECT_EQ(Cell(4, 1), QStringLiteral("JNPR"));
    EXPECT_TRUE(IsLink(4, 1));
    EXPECT_TRUE(IsLink(1, 6));
    EXPECT_EQ(G().Rows(), 7);
    EXPECT_EQ(Height(5), 2 * Unit());
    EXPECT_EQ(Height(6), 0);

    // Empty sections: the headings, then the title over them.
    Put(QStringLiteral("IPO_lts.sh"), QStringLiteral("<html>Pricings Filings Withdrawals News IPO News</table></table></html>"));
    FG_IPO_Last();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(G().Rows(), 3);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Latest IPO Events"));

    // Each word missing in turn, and a "News" found only inside the one "IPO News".
    const QString message = QStringLiteral("Brixantello do not have Latest IPO Events informain.");
    for (const QString& page :
         {QStringLiteral("Filings Withdrawals News IPO News</table></table>"), QStringLiteral("Pricings Withdrawals News IPO News</table></table>"),
          QStringLiteral("Pricings Filings News IPO News</table></table>"), QStringLiteral("Pricings Filings Withdrawals</table></table>"),
          QStringLiteral("Pricings Filings Withdrawals IPO News</table></table>"), QStringLiteral("Pricings Filings Withdrawals News IPO News</table>")}) {
        Put(QStringLiteral("IPO_lts.sh"), QStringLiteral("<html>") + page + QStringLiteral("</html>"));
        FG_IPO_Last();
        EXPECT_EQ(Message(), message) << page.toStdString();
    }
}

TEST_F(IpoSheetsTest, News)
{
    Copy(QStringLiteral("IPO_News.html"), QStringLiteral("IPO_News.sh"));
    FG_IPO_News();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("IPO_News"));
    ASSERT_EQ(G().Rows(), 6);
    EXPECT_EQ(Texts()[2], QStringLiteral("|Acme Widgets prices above range |Business Wire |10:05AM|news/1.html"));
    // An item without a link has none; the last item is shown.
    EXPECT_EQ(Cell(4, 4), QString());
    EXPECT_EQ(Cell(5, 1), QStringLiteral("Hotel Data sets terms "));
    EXPECT_TRUE(IsLink(5, 1));
    EXPECT_TRUE(Look(0, 1).bold);
    EXPECT_EQ(Height(0), Unit());
    EXPECT_EQ(Height(1), 0);
    EXPECT_EQ(WidthPct(G(), 1), 70);
    EXPECT_EQ(WidthPct(G(), 4), 0);

    // One, two and three "- ": the link text follows the last part.
    Put(QStringLiteral("IPO_News.sh"), QStringLiteral("<html><ol><li><a href=/a>A</a> - S</li><li><a href=/b>B</a> - S - T</li>"
                                                      "<li><a href=/c>C</a> - S - T - U</li></ol></html>"));
    FG_IPO_News();
    EXPECT_EQ(Texts()[2], QStringLiteral("|A |S|a|"));
    EXPECT_EQ(Texts()[3], QStringLiteral("|B |S |T|b"));
    EXPECT_EQ(Texts()[4], QStringLiteral("|C |S |T |U"));
    // A single item is shown.
    Put(QStringLiteral("IPO_News.sh"), QStringLiteral("<html><li>Only - Src - 1PM</html>"));
    FG_IPO_News();
    EXPECT_EQ(Texts()[2], QStringLiteral("|Only |Src |1PM|"));

    QFile::remove(CachePathOf(QStringLiteral("IPO_News.sh")));
    FG_IPO_News();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have IPO News informain."));
}
