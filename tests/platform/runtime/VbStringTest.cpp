// 1-based text functions: positions, argument errors, and pages longer than 32,767 characters.
#include "platform/runtime/VbError.h"
#include "platform/runtime/VbString.h"

#include <gtest/gtest.h>

namespace {
// Runs f and returns the number of the VbError it throws, or 0 when it returns normally; any other
// exception passes through.
int ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e.Number;
    }
    return 0;
}

TEST(VbString, PositionsCountFromOne)
{
    const QString t = QStringLiteral("abcabc");
    EXPECT_EQ(InStr(t, QStringLiteral("c")), 3);
    // Start 4 skips the "c" at 3 and finds the one at 6; start 7 lies past the six characters,
    // giving 0.
    EXPECT_EQ(InStr(4, t, QStringLiteral("c")), 6);
    EXPECT_EQ(InStr(7, t, QStringLiteral("c")), 0);
    EXPECT_EQ(InStr(t, QStringLiteral("C")), 0);
    EXPECT_EQ(InStrText(1, t, QStringLiteral("C")), 3);
    // An empty search text is found at the start position itself.
    EXPECT_EQ(InStr(2, t, QString()), 2);
    EXPECT_EQ(InStrRev(t, QStringLiteral("a")), 4);
    // With start 4, the backward search covers only "abca", so "bc" is found at 2.
    EXPECT_EQ(InStrRev(t, QStringLiteral("bc"), 4), 2);
    EXPECT_EQ(Mid(t, 2, 3), QStringLiteral("bca"));
    EXPECT_EQ(Mid(t, 5), QStringLiteral("bc"));
    EXPECT_EQ(Mid(t, 9), QString());
    EXPECT_EQ(Left(t, 10), t);
    EXPECT_EQ(Right(t, 2), QStringLiteral("bc"));
    // Only spaces are trimmed; the trailing tab stays.
    EXPECT_EQ(Trim(QStringLiteral("  a b\t ")), QStringLiteral("a b\t"));
    EXPECT_EQ(Split(QString(), QStringLiteral(",")).size(), 0);
    // Empty text yields no items, while "a,,b" keeps the empty middle item, three in all.
    EXPECT_EQ(Split(QStringLiteral("a,,b"), QStringLiteral(",")).size(), 3);
    // Code 128 and the euro sign U+20AC map to each other in both directions.
    EXPECT_EQ(Chr(128), QString(QChar(0x20AC)));
    EXPECT_EQ(Asc(QString(QChar(0x20AC))), 128);
}

TEST(VbString, ArgumentErrorsRaiseFive)
{
    const QString t = QStringLiteral("abc");
    // A start of 0, a negative length and Asc of empty text each raise error 5.
    EXPECT_EQ(ErrorOf([&] { InStr(0, t, QStringLiteral("a")); }), 5);
    EXPECT_EQ(ErrorOf([&] { Mid(t, 0); }), 5);
    EXPECT_EQ(ErrorOf([&] { Mid(t, 1, -1); }), 5);
    EXPECT_EQ(ErrorOf([&] { Left(t, -1); }), 5);
    EXPECT_EQ(ErrorOf([&] { Right(t, -1); }), 5);
    EXPECT_EQ(ErrorOf([&] { Asc(QString()); }), 5);
}

TEST(VbString, LongPagesAreCutLikeShortOnes)
{
    // A page far past the 16-bit range: the marker and the cut must still be found.
    QString page(100000, QLatin1Char('x'));
    page += QStringLiteral("<table>cell</table>");
    const qsizetype at = InStr(page, QStringLiteral("<table>"));
    // After 100000 "x" characters, the marker begins at 1-based position 100001.
    EXPECT_EQ(at, 100001);
    const qsizetype end = InStr(at, page, QStringLiteral("</table>"));
    // The marker ends at 100007, so "</table>" is found at 100012; at + 7 is 100008, and 100012 -
    // 100001 - 7 = 4 characters, "cell".
    EXPECT_EQ(Mid(page, at + 7, end - at - 7), QStringLiteral("cell"));
}
} // namespace
