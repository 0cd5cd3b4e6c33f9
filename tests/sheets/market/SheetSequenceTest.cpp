// Sheets built one after another into the same grid: nothing of the sheet before stays.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

namespace {

// A winners page: the heading and three tables of a few rows each.
QString WinnersPage()
{
    QString page = QStringLiteral("<html>Percentage Winners");
    for (int k = 0; k < 3; ++k) {
        page += QStringLiteral("<TABLE>");
        if (k > 0)
            page += QStringLiteral("<TR><TD>gap</TD></TR>");
        page += QStringLiteral("<TR><TD>Exchange %1</TD></TR><TR><TD>Symbol</TD></TR>").arg(k + 1);
        for (int r = 0; r < 4; ++r)
            page += QStringLiteral("<TR><TD>%1</TD><TD>S%2-%1</TD><TD></TD><TD>Co %1</TD></TR>").arg(r).arg(k);
        page += QStringLiteral("</TABLE>");
    }
    return page + QStringLiteral("All Rights Reserved</html>");
}

QVector<int> Heights(const FlexGrid& g)
{
    QVector<int> out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.RowHeight(r);
    return out;
}

} // namespace

using SheetSequenceTest = MarketTest;

// Every row gets the height its builder sets or the default, whatever the grid showed before.
TEST_F(SheetSequenceTest, RowHeightsDoNotCarryOverFromTheSheetBefore)
{
    Put(QStringLiteral("mwwinners.Sh"), WinnersPage());
    Copy(QStringLiteral("Market.html"), QStringLiteral("Market.Sh"));
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"world markets", [] { FG_WMarket(); }},
        {"current prices", [] { FG_Current(); }},
    };
    FG_WINLOS(QStringLiteral("mwwinners.Sh"));
    ASSERT_TRUE(Message().isNull());
    const QVector<int> alone = Heights(G());
    const QStringList texts = Texts();
    for (const auto& [name, build] : before) {
        build();
        const QVector<int> shown = Heights(G());
        ASSERT_NE(shown.mid(0, alone.size()), alone.mid(0, shown.size())) << name << ": the case would show nothing";
        FG_WINLOS(QStringLiteral("mwwinners.Sh"));
        EXPECT_EQ(Heights(G()), alone) << "after " << name;
        EXPECT_EQ(Texts(), texts) << "after " << name;
    }
}
