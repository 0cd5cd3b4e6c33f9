// Fund lists: one per key, the key its sheet kind.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

#include "core/FundTable.h"

using FundListsTest = MarketTest;

TEST_F(FundListsTest, GrowthAndMoneyMarketLists)
{
    Copy(QStringLiteral("F_Growth.html"), QStringLiteral("F_Growth.Sh"));
    FG_Funds(QStringLiteral("F_Growth"));
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("F_Growth"));
    EXPECT_EQ(Texts(), QStringList({"Symbol|Company Name|Last|Change|Date", "|Largest Growth Funds|||",
                                    "AGTHX|Growth Fund of America|52.10|+0.31|12/11", "FCNTX|Contrafund|18.44|-0.05|12/11",
                                    "VIGAX|Growth IndexAdmiral|170.02|0.00|12/11"}));
    EXPECT_TRUE(Look(1, 1).bold);
    EXPECT_EQ(Look(1, 1).backColor, 0u);
    EXPECT_EQ(Height(0), Unit());
    EXPECT_EQ(Height(1), 2 * Unit());
    EXPECT_EQ(Height(4), G().RowHeight(2));
    for (int r = 2; r <= 4; ++r)
        EXPECT_TRUE(IsLink(r, 0)) << r;
    EXPECT_FALSE(IsLink(1, 0));
    EXPECT_EQ(Look(2, 3).foreColor, 0xFF0000u);
    EXPECT_EQ(Look(3, 3).foreColor, 0xFFu);
    EXPECT_EQ(Look(4, 3).foreColor, 0u);
    const int widths[] = {12, 48, 12, 12, 12};
    const int aligns[] = {1, 1, 7, 7, 4};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(WidthPct(G(), c), widths[c]);
        EXPECT_EQ(G().ColAlignment(c), aligns[c]);
    }

    // The money market list cuts from "Last", every other one from "Date".
    Copy(QStringLiteral("F_LMM.html"), QStringLiteral("F_LMM.Sh"));
    FG_Funds(QStringLiteral("F_LMM"));
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Largest Money Market Funds"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("SPAXX"));
    const QString page = QStringLiteral("Last<tr><td>L</td></tr>Date<tr><td>D</td></tr></table>");
    Put(QStringLiteral("F_LMM.Sh"), page);
    Put(QStringLiteral("F_Growth.Sh"), page);
    FG_Funds(QStringLiteral("F_LMM"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("L"));
    FG_Funds(QStringLiteral("F_Growth"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("D"));

    // A tab inside a cell of the page stays in that cell: the row keeps its columns.
    Put(QStringLiteral("F_Growth.Sh"),
        QStringLiteral("Date<tr><td>AGTHX</td><td>Growth\tFund</td><td>52.10</td><td>+0.31</td><td>12/11</td></tr></table>"));
    FG_Funds(QStringLiteral("F_Growth"));
    EXPECT_EQ(Texts()[2], QStringLiteral("AGTHX|Growth Fund|52.10|+0.31|12/11"));
}

TEST_F(FundListsTest, EveryKeyHasItsMessage)
{
    int keys = 0;
    for (const FundList* f = FundListsBegin(); f != FundListsEnd(); ++f, ++keys) {
        FG_Funds(QLatin1String(f->key));
        EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have ") + QLatin1String(f->title) + QStringLiteral(" informain."));
        EXPECT_EQ(CurrentView, QLatin1String(f->key));
    }
    EXPECT_EQ(keys, 22);
    // A key outside the table builds from "Date" with an empty title; a key that is no
    // plain name reads no file at all.
    Put(QStringLiteral("F_Other.Sh"), QStringLiteral("Date<tr><td>X</td><td>&nbsp;</td></tr></table>"));
    FG_Funds(QStringLiteral("F_Other"));
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(Texts()[2], QStringLiteral("X||||"));
    EXPECT_EQ(Cell(1, 1), QString());
    FG_Funds(QStringLiteral("../F_Other"));
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have  informain."));
}
