// Page helpers: ReadFileText, LowerCaseTags, GetTable, StripTags, FormatP, ToNumber.
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "CoreTestEnv.h"
#include "platform/files/AnsiText.h"

#include <QFile>

namespace {
using TextHelpers = CoreTestEnv;

TEST_F(TextHelpers, ReadFileTextIsEmptyOnFailureAndDecodesAnsi)
{
    EXPECT_EQ(ReadFileText(home.filePath(QStringLiteral("missing.Sh"))), QString());
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
    const QString path = home.filePath(QStringLiteral("page.Sh"));
    ASSERT_TRUE(WriteFileAtomic(path, QByteArray("a\r\n\x80 b")));
    EXPECT_EQ(ReadFileText(path), QStringLiteral("a\r\n\u20ac b"));
}

TEST_F(TextHelpers, LowerCaseTagsChangesTheCallersText)
{
    QString page = QStringLiteral("<TR><TD>1</TD><Td>2</Td></TR>");
    const QString out = LowerCaseTags(page, {QStringLiteral("<TD"), QStringLiteral("</TD>"), QStringLiteral("<TR"),
                                             QStringLiteral("</TR>"), QString()});
    EXPECT_EQ(page, QStringLiteral("<tr><td>1</td><Td>2</Td></tr>"));
    EXPECT_EQ(out, page);
}

TEST_F(TextHelpers, GetTableCases)
{
    QString page = QStringLiteral("x<Table a>one</table>y<table b>two</table>z");
    EXPECT_EQ(GetTable(page, 2), QStringLiteral("<table b>two"));
    EXPECT_EQ(page, QStringLiteral("x<table a>one</table>y<table b>two</table>z"));
    EXPECT_EQ(GetTable(page, 1), QStringLiteral("<table a>one"));
    EXPECT_EQ(GetTable(page, 3), QString());
    EXPECT_EQ(GetTable(page, 0), QString());
    EXPECT_EQ(GetTable(page, -1), QString());
    // Upper-case closing tags are not found, so the search stops.
    EXPECT_EQ(GetTable(QStringLiteral("<TABLE>one</TABLE><table>two</table>"), 2), QString());
    // An inner table ends the outer one's text and is not counted.
    const QString nested = QStringLiteral("<table 1><table 2>in</table>out</table><table 3>t</table>");
    EXPECT_EQ(GetTable(nested, 1), QStringLiteral("<table 1><table 2>in"));
    EXPECT_EQ(GetTable(nested, 2), QStringLiteral("<table 3>t"));
    EXPECT_EQ(GetTable(QStringLiteral("<table>no end"), 1), QString());
}

TEST_F(TextHelpers, StripTagsCases)
{
    const struct { const char *in; bool br, amp, href; const char *out; } cases[] = {
        {"no tags at all", false, false, false, ""},
        {"<td><b>12</b></td>", false, false, false, "12"},
        {"x>y<z", false, false, false, "y"},
        {"<td>a<br>b</td>", true, false, false, "a\r\nb"},
        {"<td>a<br>b</td>", false, false, false, "ab"},
        {"<td>A&amp;B&nbsp;</td>", false, true, false, "A&B&nbsp;"},
        {"<td><a href=\"/q?s=IBM\">IBM</a></td>", false, false, true, "/q?s=IBM"},
        {"<td><A HREF=/q?s=IBM>IBM</A></td>", false, false, true, ""},
        {"<A Href=\"/x\" target=\"_new\">t</A>", false, false, true, "/x\" target=\"_new"},
        {"<td>text only</td>", false, false, true, ""},
        {"<a href=\">t</a>", false, false, true, ""},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(StripTags(text, c.br, c.amp, c.href), QString::fromLatin1(c.out)) << c.in;
    }
    QString cell = QStringLiteral("<td>a<br>b &amp; c</td>");
    StripTags(cell, true, true, false);
    EXPECT_EQ(cell, QStringLiteral("<td>a\r\nb & c</td>"));   // the caller's text changes too
}

// The copy-free cell readers must give what StripTags gives on a copy of the cell.
TEST_F(TextHelpers, VisibleTextAndLinkAddressMatchStripTags)
{
    const char *cells[] = {
        "<td> <b>12</b> &amp; 3 </td>", "<td>&am<b>p;</b></td>", "x>y<z", "<td>&amp;amp;</td>", "  ",
        "<td><a href=\"/s/1?a=1&amp;b=2\">Head</a> - <i>Wire</i></td>", "<td><A Href=\"/x\" t=\"y\">t</A></td>",
        "<A HREF=\"a href\">x</A>", "<a href=\">t</a>", "<td>a href=\"/n\"><a href=\"/y\">z</a></td>",
        "<a href=/q>no quotes</a><a href=\"/second\">s</a>", "<a hREF=\"/mixed\">m</a>",
    };
    for (const char *c : cells) {
        const QString cell = QString::fromLatin1(c);
        QString copy = cell;
        QString stripped = StripTags(copy, false, true, false);
        while (stripped.startsWith(QLatin1Char(' ')))
            stripped.remove(0, 1);
        while (stripped.endsWith(QLatin1Char(' ')))
            stripped.chop(1);
        EXPECT_EQ(VisibleText(cell, true), stripped) << c;
        EXPECT_EQ(LinkAddress(cell), StripTags(cell, false, true, true)) << c;
    }
}

TEST_F(TextHelpers, FormatPExamples)
{
    const struct { const char *in; bool four; const char *out; } cases[] = {
        {"", false, "0"}, {"N/A", false, "0"}, {"12.5%", false, "0"}, {"12.5", false, "12.5"},
        {"3/8", false, "0.38"}, {"3/8", true, "0.3750"}, {"-3/8", false, "-0.38"},
        {"12 3/8", false, "12.38"}, {"12 3/8", true, "12.3750"}, {"-1 1/4", false, "-1.25"},
        {"1234 1/2", false, "1234.50"}, {"5000/2", false, "2,500.00"}, {".5", false, "0.50"},
        {".5", true, "0.50"}, {"1/32", true, "0.0313"}, {"12 ", false, "0"}, {"7", false, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatP(QString::fromLatin1(c.in), c.four), QString::fromLatin1(c.out)) << c.in;
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
}

TEST_F(TextHelpers, FormatPFailuresAreLoggedAndEmpty)
{
    for (const char *bad : {"1/0", "40000 1/2", "1/x2"}) {
        EXPECT_EQ(FormatP(QString::fromLatin1(bad)), QString()) << bad;
    }
    const QByteArray log = ReadFileBytes(ErrorLogPath()).value_or(QByteArray());
    EXPECT_EQ(log.count("Where: Misc_FormatP\r\n"), 3);
    EXPECT_TRUE(log.contains("Number:        11\r\n"));   // division by zero
    EXPECT_TRUE(log.contains("Number:        6\r\n"));    // overflow of the 16-bit whole part
}

TEST_F(TextHelpers, ToNumberCases)
{
    const struct { Variant in; double out; bool zeroed; } cases[] = {
        {Variant(), 0, false}, {Variant::Null(), 0, true}, {Variant(QStringLiteral("12")), 12, false},
        {Variant(3.5), 3.5, false}, {Variant(QStringLiteral("1,234.5")), 1234.5, false},
        {Variant(QStringLiteral("12.5%")), 0, true}, {Variant(QString()), 0, true},
        {Variant(QStringLiteral(" -2 ")), -2, false},
    };
    for (const auto &c : cases) {
        Variant v = c.in;
        EXPECT_DOUBLE_EQ(ToNumber(v), c.out) << c.in.ToText().toStdString();
        if (c.zeroed) {
            EXPECT_TRUE(v.IsNumber());
            EXPECT_TRUE(v == 0);
        }
    }
}

TEST_F(TextHelpers, LongPagesAreCutInFull)
{
    // A page of several hundred kilobytes: the last table is found and stripped whole.
    QString page;
    for (int i = 0; i < 5000; ++i)
        page += QStringLiteral("<TABLE><tr><td>filler %1</td></tr></table>\r\n").arg(i);
    page += QStringLiteral("<table><tr><td>last</td></tr></table>");
    ASSERT_GT(page.size(), 200000);
    const QString table = GetTable(page, 5001);
    EXPECT_EQ(StripTags(table), QStringLiteral("last"));
}
} // namespace
