// Company profile sheet and the tree's profile tool tip.
#include "SheetTestHost.h"

#include "sheets/stock/StockSheets.h"

using ProfileTest = SheetTest;

// The sheet is 2 by 3. The title is in (0,1), bold with alignment 4. The passage is in (1,1) in
// grey, with its sentences on separate lines, a row height of 7 × 240, and grid lines off. The tip
// joins the same sentences with ". " instead of CR LF.
TEST_F(ProfileTest, SheetFromTheFixture)
{
    Fixture("profile.html", "_P.Sh");
    FG_Profile();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("Profile"));
    EXPECT_EQ(G().Rows(), 2);
    EXPECT_EQ(G().Cols(), 3);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Test Corp (TST) Profile"));
    EXPECT_TRUE(Look(0, 1).bold);
    EXPECT_EQ(Look(0, 1).alignment, 4);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Test Corp designs and sells measuring instruments\r\nIts customers are "
                                         "laboratories & factories in fortycountries\r\nThe company was founded in 1987."));
    EXPECT_EQ(Look(1, 1).foreColor, 0x404040u);
    EXPECT_EQ(G().RowHeight(1), 7 * 240);
    EXPECT_EQ(G().GridLines(), 0);
    EXPECT_EQ(GetProfileTip(), QStringLiteral("Test Corp designs and sells measuring instruments. Its customers are "
                                              "laboratories & factories in fortycountries. The company was founded in 1987."));
}

// An upper-case HR is not matched, so that page shows the message. A page with no text between its
// markers gives an empty sheet body. "&amp;" is decoded while "&nbsp;" stays as written. Every
// case that shows the message gives an empty tip.
TEST_F(ProfileTest, PassageCases)
{
    struct Case
    {
        const char* name;
        QString page;
        QString sheet;   // null: the message
        QString tip;
    };
    const QList<Case> cases = {
        {"link before the rule", "<a href=\"x\">Home</a> text<hr>rest", "Home text", "Home text"},
        {"hr inside a word", "<p>A chrome part <b>bold</b> end<hr>", "bold end", "bold end"},
        {"no closing rule", "<hr>text only", QString(), ""},
        {"no hr at all", "plain", QString(), ""},
        {"capital HR not matched", "<HR>a<HR>", QString(), ""},
        {"empty after stripping", "<hr><b></b><hr>", "", ""},
        {"entities", "<hr>A &amp; B&nbsp;C<hr>", "A & B&nbsp;C", "A & B&nbsp;C"},
        {"empty page", "", QString(), ""},
    };
    for (const Case& c : cases) {
        Page("_P.Sh", c.page);
        FG_Profile();
        // A null expected sheet means the message is expected. An empty string means a sheet whose
        // body cell is empty.
        if (c.sheet.isNull())
            EXPECT_EQ(Message(), NoInfo) << c.name;
        else
            EXPECT_EQ(Cell(1, 1), c.sheet) << c.name;
        EXPECT_EQ(GetProfileTip(), c.tip) << c.name;
    }
}

// The stored page holds a passage, yet the tip is empty once CurrentSymbol is cleared.
TEST_F(ProfileTest, TipWithoutStockIsEmpty)
{
    Page("_P.Sh", QStringLiteral("<hr>x<hr>"));
    CurrentSymbol.clear();
    EXPECT_EQ(GetProfileTip(), QString());
}
