// The settings value: Empty equals 0 and "", a stored "" is not a number.
#include "platform/runtime/Variant.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

namespace {
// Empty compares equal both to the number 0 and to empty text, and converts to "" and 0.
TEST(Variant, EmptyEqualsZeroAndEmptyText)
{
    const Variant empty;
    EXPECT_TRUE(empty == 0);
    EXPECT_TRUE(empty == QString());
    EXPECT_TRUE(empty == Variant());
    EXPECT_FALSE(empty == 1);
    EXPECT_EQ(empty.ToText(), QString());
    EXPECT_EQ(empty.ToDouble(), 0);
}

TEST(Variant, TextComparedWithNumberIsNumeric)
{
    EXPECT_TRUE(Variant(QStringLiteral("25")) == 25);
    EXPECT_TRUE(Variant(QStringLiteral(" 1 ")) == 1);
    EXPECT_FALSE(Variant(QStringLiteral("0")) == 1);
    // Text compared with text stays a text comparison, so a stored "" equals an empty QString
    // although it is no number.
    EXPECT_TRUE(Variant(QStringLiteral("")) == QString());
    // A stored empty or non-numeric text cannot be compared with a number.
    for (const char *t : {"", "abc"}) {
        try {
            (void)(Variant(QString::fromLatin1(t)) == 0);
            // Reached only when the comparison did not throw; both "" and "abc" are expected to
            // raise error 13.
            ADD_FAILURE() << t;
        } catch (const VbError &e) {
            EXPECT_EQ(e.Number, 13);
        }
    }
}

TEST(Variant, NullAndNumbers)
{
    // Null, unlike Empty, equals neither 0 nor empty text and is not numeric.
    const Variant null = Variant::Null();
    EXPECT_FALSE(null == 0);
    EXPECT_FALSE(null == QString());
    EXPECT_FALSE(null.IsNumeric());
    EXPECT_EQ(Variant(7).ToText(), QStringLiteral("7"));
    EXPECT_EQ(Variant(2.5).ToText(), QStringLiteral("2.5"));
    // Comparing a number with text reads the text as a number, so "7.0" equals 7.
    EXPECT_TRUE(Variant(7) == QStringLiteral("7.0"));
    EXPECT_TRUE(Variant().IsNumeric());
    // A stored empty QString is not numeric, while a default-constructed Empty is.
    EXPECT_FALSE(Variant(QString()).IsNumeric());
}
} // namespace
