// The page frame pieces and the row walk.
#include "reports/ReportPage.h"

#include <gtest/gtest.h>

namespace {

// TableHead writes each non-empty argument as its own attribute, in the order BORDER, CELLSPACING,
// CELLPADDING, WIDTH, HEIGHT, each after two spaces, and then " >". An empty argument drops its
// attribute, but "0" is kept. A quote inside a value becomes &quot;, so the value cannot close its
// attribute early.
TEST(ReportFrame, TableHeadWritesEachGivenAttributeInOrder)
{
    struct Case
    {
        QStringList args;
        const char *expected;
    } cases[] = {
        {{"0", "1", "0", "100%", ""},
         "<P><CENTER><TABLE  BORDER=\"0\"  CELLSPACING=\"1\"  CELLPADDING=\"0\"  WIDTH=\"100%\" >\r\n"},
        {{"", "", "", "", ""}, "<P><CENTER><TABLE >\r\n"},
        {{"", "", "", "", "5"}, "<P><CENTER><TABLE  HEIGHT=\"5\" >\r\n"},
        {{"1\" onload=\"x", "", "", "", ""}, "<P><CENTER><TABLE  BORDER=\"1&quot; onload=&quot;x\" >\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableHead(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]).toStdString(), c.expected);
}

TEST(ReportFrame, PageHeadEscapesTitleAndLeavesBodyBareWithoutBackground)
{
    // The title is escaped, so "A&B <x>" becomes "A&amp;B &lt;x&gt;", while the subtitle goes in
    // as given and its "&nbsp;" stays an entity.
    EXPECT_EQ(PageHead({}, QStringLiteral("A&B <x>"), QStringLiteral("Sub &nbsp;")).toStdString(),
              "<HTML>\r\n<HEAD>\r\n<TITLE>Brixantello</TITLE></HEAD>\r\n<BODY>\r\n"
              "<P><CENTER><FONT SIZE=\"+1\" FACE=\"Times New Roman\"><H2>A&amp;B &lt;x&gt;</H2>\r\n"
              "<U><B>Sub &nbsp;</B></U></FONT></CENTER>");
    EXPECT_TRUE(PageHead(QStringLiteral("#FFFEEA"), {}, {}).contains(QLatin1String("<BODY BGCOLOR=\"#FFFEEA\" >\r\n")));
}

TEST(ReportFrame, FootCarriesTheClockInShortDateAndTime)
{
    // The foot gives the month and day without leading zeros and uses a 12-hour clock, so hour 21
    // comes out as 9 with PM and the minutes and seconds keep two digits.
    EXPECT_EQ(PageFoot(QDateTime(QDate(2027, 1, 5), QTime(21, 4, 3))).toStdString(),
              "</TABLE></CENTER></P><P><CENTER><HR></CENTER></P><P><I>Made By Brixantello 5.0</I><BR><i>Last updated:\r\n"
              "1/5/2027 9:04:03 PM </i></BODY></HTML>");
}

TEST(ReportFrame, RowWalkCountsEveryCellAndKeepsLineEnds)
{
    RowRule rule;
    rule.cell = [](QString &out, int index, const QString &text) {
        out += QStringLiteral("[%1:%2]").arg(index).arg(text);
    };
    // Each row starts its cell index again at 0. Cell text is trimmed (" a " gives "a") and its
    // entities are decoded, but line ends inside it are kept. Text between rows ("x") and a last
    // row with no </tr> give nothing.
    EXPECT_EQ(WalkRows(QStringLiteral("<tr><td> a </td><td></td><td>\r\nb &amp; c</td></tr>x<tr><td>d</td></tr>"
                                      "<tr><td>no end</td>"),
                       rule)
                  .toStdString(),
              "<TR>[0:a][1:][2:\r\nb & c]</tr>\r\n<tr>\r\n[0:d]</tr>\r\n");
    // The opening "<TR>" is written even when there are no rows.
    EXPECT_EQ(WalkRows({}, rule).toStdString(), "<TR>");
    // A cell with no </td> is passed to no rule, yet its row's end is still written.
    EXPECT_EQ(WalkRows(QStringLiteral("<tr><td>open cell</tr>"), rule).toStdString(), "<TR></tr>\r\n");
}

} // namespace
