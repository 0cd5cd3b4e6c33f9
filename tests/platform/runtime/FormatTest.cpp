// Number and date pictures, general number texts and text-to-number conversions.
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

namespace {
struct PictureCase
{
    double value;
    const char *picture;
    const char *expected;
};

// Each row is formatted with its picture and must match the expected text exactly. A trailing ";"
// leaves the negative section empty, and -0.375 still shows "-0.38". With a second section, a
// negative uses it without its own sign: -5 with "0.00;(0.00)" gives "(5.00)". A third section is
// used for zero. "#" shows no digit for zero, so 0 with "#,##" gives "". 999.995 rounds up into a
// new group, "1,000.00". An empty picture falls back to the general text, "42".
TEST(Format, NumberPictures)
{
    const PictureCase cases[] = {
        {0.375, "#,##0.00;", "0.38"},
        {-0.375, "#,##0.00;", "-0.38"},
        {0.03125, "#,##0.0000;", "0.0313"},
        {2500, "#,##0.00;", "2,500.00"},
        {1234567.891, "#,##0.00;", "1,234,567.89"},
        {1234.5, "0.00;", "1234.50"},
        {-1.25, "0.00;", "-1.25"},
        {12.375, "0.0000;", "12.3750"},
        {1.005, "0.00", "1.01"},          // decided on the 15-digit decimal, not the binary value
        {2.5, "0", "3"},                   // halves away from zero
        {-2.5, "0", "-3"},
        {1234567, "#,##", "1,234,567"},
        {0, "#,##", ""},
        {999, "#,##;", "999"},
        {1500000, "#,## $", "1,500,000 $"},
        {3.14159, "#0.00", "3.14"},
        {0.1234, "0.00%", "12.34%"},
        {0.5, "#.##", ".5"},
        {-0.001, "0.00", "0.00"},          // a negative that shows as zero has no sign
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"zero\"", "zero"},
        {999.995, "#,##0.00", "1,000.00"},
        {1234.5, "Standard", "1,234.50"},
        {42, "", "42"},
    };
    // The message carries the value and the picture, so a failing row can be found in the table.
    for (const PictureCase &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
            << c.value << " with " << c.picture;
}

// Month, day, minute and second of the fixed moment are all under 10, so padded and unpadded
// pictures differ: "mm/dd/yy" gives "07/04/03" while "m/d/yyyy" gives "7/4/2003". With AM/PM, "h"
// counts hours on a 12-hour clock, so 15 shows as "3".
TEST(Format, DatePictures)
{
    const QDateTime t(QDate(2003, 7, 4), QTime(15, 7, 9));
    const struct { const char *picture; const char *expected; } cases[] = {
        {"mm/dd/yy", "07/04/03"},
        {"m/d/yyyy", "7/4/2003"},
        {"mmm d, yyyy", "Jul 4, 2003"},
        {"dddd, mmmm dd", "Friday, July 04"},
        {"hh:mm:ss", "15:07:09"},
        {"h:nn AM/PM", "3:07 PM"},
        {"Long Time", "3:07:09 PM"},
        {"yyyymmdd", "20030704"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(t, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected)) << c.picture;
    // Hour 0 shows as 12 on the 12-hour clock: 00:05:01 gives "12:05:01 AM".
    EXPECT_EQ(Format(QTime(0, 5, 1), QStringLiteral("Long Time")), QStringLiteral("12:05:01 AM"));
}

// A double shows at most 15 significant digits, so 1/3 gives fifteen threes and 0.1 + 0.2 gives
// "0.3". From 1e15 upward and below 0.0001 the text takes the exponent form, with a sign and two
// exponent digits: "1E+15", "1E-05".
TEST(Format, GeneralTextOfDoubleAndSingle)
{
    const struct { double v; const char *d; } doubles[] = {
        {53, "53"}, {-0.5, "-0.5"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {0.0001, "0.0001"},
        {0.00001, "1E-05"}, {1234.5, "1234.5"}, {0, "0"}, {-1.5e-7, "-1.5E-07"},
    };
    for (const auto &c : doubles)
        EXPECT_EQ(GeneralText(c.v), QString::fromLatin1(c.d)) << c.d;
    // The largest doubles would round up past the range: their digits are cut, so the
    // text reads back.
    for (double v : {1.7976931348623157e308, -1.7976931348623157e308, 1.79769313486231e308}) {
        // The text must pass IsNumeric and parse back close to v. For example,
        // 1.7976931348623157e308 cut to 1.79769313486231E+308 differs by about 3e-15 relative,
        // inside the 1e-14 bound.
        const QString text = GeneralText(v);
        EXPECT_TRUE(IsNumeric(text)) << text.toStdString();
        EXPECT_NEAR(CDbl(text) / v, 1.0, 1e-14) << text.toStdString();
    }
    // The sign is kept and the 15th digit is cut, not rounded.
    EXPECT_EQ(GeneralText(-1.7976931348623157e308), QStringLiteral("-1.79769313486231E+308"));
    // A single shows at most 7 significant digits. 1234567 stays plain, while 12345678 has eight
    // digits and takes the exponent form "1.234568E+07".
    const struct { float v; const char *s; } singles[] = {
        {53.f, "53"}, {1234567.f, "1234567"}, {12345678.f, "1.234568E+07"}, {0.1f, "0.1"},
        {-3.25f, "-3.25"}, {1.0f / 3, "0.3333333"},
    };
    for (const auto &c : singles)
        EXPECT_EQ(GeneralTextSingle(c.v), QString::fromLatin1(c.s)) << c.s;
    // Str puts a space before a non-negative number, in the place a minus sign would take.
    EXPECT_EQ(Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(Str(-5), QStringLiteral("-5"));
}

// Spaces around the number, thousands separators, a leading "$", parentheses for a negative and
// "&H" hexadecimal are all numeric: "&H10" is 16. A percent sign, an empty or blank text, a lone
// "." and a fraction are not numeric.
TEST(Format, NumericTexts)
{
    const struct { const char *text; bool numeric; double value; } cases[] = {
        {"12", true, 12}, {" 1,234.5 ", true, 1234.5}, {"-3.5", true, -3.5}, {"+2", true, 2},
        {"1e3", true, 1000}, {"$12.50", true, 12.5}, {"(5)", true, -5}, {"&H10", true, 16},
        {"12.5%", false, 0}, {"", false, 0}, {"   ", false, 0}, {"N/A", false, 0}, {".", false, 0},
        {"1.2.3", false, 0}, {"12abc", false, 0}, {"3/8", false, 0},
    };
    for (const auto &c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(IsNumeric(t), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(CDbl(t), c.value) << c.text;
        } else {
            // CDbl must throw a VbError with Number 13 for each text that IsNumeric rejects. If it
            // returns instead, ADD_FAILURE records the row.
            try {
                CDbl(t);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const VbError &e) {
                EXPECT_EQ(e.Number, 13);
            }
        }
    }
}

// Val skips spaces anywhere, so "  1 2 3" gives 123. It stops at the first character that cannot
// continue the number: "1,234" gives 1, and "12.5%" gives 12.5 although CDbl rejects it. A text
// with no leading number gives 0.
TEST(Format, ValReadsTheLeadingNumber)
{
    const struct { const char *text; double value; } cases[] = {
        {"12.5%", 12.5}, {"  1 2 3", 123}, {"abc", 0}, {"-4.5e2x", -450}, {"1,234", 1}, {"&HFF", 255}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 32767.5 therefore
// rounds to 32768, past 32767, and like 40000 and -32769 it must throw Number 6. CLng takes 40000,
// which CInt cannot.
TEST(Format, IntegerConversionsRoundHalfEvenAndOverflow)
{
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(QStringLiteral("32767")), 32767);
    for (double v : {32767.5, 40000.0, -32769.0}) {
        try {
            CInt(v);
            ADD_FAILURE() << v;
        } catch (const VbError &e) {
            EXPECT_EQ(e.Number, 6);
        }
    }
    EXPECT_EQ(CLng(QStringLiteral("40000")), 40000);
}
} // namespace
