// The strip's fill, scroll and select rules, and the marker rule.
#include "MainTestSupport.h"

#include "mainwindow/Markers.h"
#include "mainwindow/ScaleCaptions.h"
#include "mainwindow/StripModel.h"
#include "stocks/StockRecords.h"

namespace {

using Captions = std::array<const char *, 7>;

// Builds a strip whose lines carry the seven given captions in order, leaving every other field of
// each line at its default.
StripLines LinesOf(const Captions &c)
{
    StripLines lines;
    for (int i = 0; i < 7; ++i)
        lines[i].Caption = QString::fromLatin1(c[i]);
    return lines;
}

// Collects every line's caption in strip order; the comparisons below against seven-item lists
// rely on the strip holding exactly seven lines.
QStringList CaptionsOf(const StripLines &lines)
{
    QStringList out;
    for (const StripLine &l : lines)
        out << l.Caption;
    return out;
}

QStringList List(const Captions &c)
{
    QStringList out;
    for (const char *s : c)
        out << QString::fromLatin1(s);
    return out;
}

} // namespace

class StripTest : public MainTest {};

TEST_F(StripTest, LoadSkipsOneCharacterSymbolsAndKeepsTheRest)
{
    FillSet({"AA", "B", "CC", "DD"});
    StripLines lines = LinesOf({"x", "x", "x", "x", "x", "x", "x"});
    LoadStripLines(lines);
    EXPECT_EQ(CaptionsOf(lines), List({"AA", "CC", "DD", "x", "x", "x", "x"}));
}

TEST_F(StripTest, ScrollStepsFollowTheAnchorOnLineZero)
{
    struct Case
    {
        const char *name;
        Captions before;
        bool up;
        Captions after;
    };
    const Case cases[] = {
        {"down from the top", {"AA", "BB", "CC", "", "", "", ""}, false, {"BB", "CC", "", "", "", "", ""}},
        {"down to the last stock", {"CC", "", "q", "q", "q", "q", "q"}, false, {"", "", "q", "q", "q", "q", "q"}},
        {"down on an empty strip", {"", "", "", "", "", "", ""}, false, {"", "", "", "", "", "", ""}},
        {"up at the top of the set", {"AA", "BB", "CC", "", "", "", ""}, true, {"AA", "BB", "CC", "", "", "", ""}},
        {"up from an empty line 0", {"", "", "", "", "", "", ""}, true, {"CC", "", "", "", "", "", ""}},
        {"up from the last stock", {"CC", "", "", "", "", "", ""}, true, {"BB", "CC", "", "", "", "", ""}},
        {"anchor not in the set", {"ZZ", "BB", "", "", "", "", ""}, false, {"ZZ", "BB", "", "", "", "", ""}},
        {"design blank anchors nothing", {" ", " ", " ", " ", " ", " ", " "}, true, {" ", " ", " ", " ", " ", " ", " "}},
    };
    FillSet({"AA", "BB", "CC"});
    for (const Case &c : cases) {
        StripLines lines = LinesOf(c.before);
        // Every line counts as visible and no symbol is current, so only the captions can change.
        ScrollStripLines(lines, c.up, QString(), [](int) { return true; });
        EXPECT_EQ(CaptionsOf(lines), List(c.after)) << c.name;
    }
}

TEST_F(StripTest, ThreeDownStepsEmptyTheStripAndOneUpBringsBackTheLastStock)
{
    FillSet({"AA", "BB", "CC"});
    StripLines lines;
    ClearStripLines(lines);
    LoadStripLines(lines);
    for (int i = 0; i < 4; ++i)
        ScrollStripLines(lines, false, QString(), {});
    EXPECT_EQ(lines[0].Caption, QString());
    ScrollStripLines(lines, true, QString(), {});
    EXPECT_EQ(CaptionsOf(lines), List({"CC", "", "", "", "", "", ""}));
}

TEST_F(StripTest, DownStepHidesLinesBelowTheArrowAndMarksTheCurrentSymbol)
{
    FillSet({"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II"});
    StripLines lines;
    LoadStripLines(lines);
    ScrollStripLines(lines, false, QStringLiteral("CC"), [](int n) { return n < 3; });
    EXPECT_EQ(CaptionsOf(lines), List({"BB", "CC", "DD", "EE", "FF", "GG", "HH"}));
    EXPECT_TRUE(lines[1].Bold);
    EXPECT_FALSE(lines[0].Bold);
    EXPECT_TRUE(lines[2].Visible);
    EXPECT_FALSE(lines[3].Visible);
}

TEST_F(StripTest, ScrollingAFullSetStaysInsideTheTable)
{
    QStringList all;
    for (int i = 0; i < StockRows; ++i)
        all << QStringLiteral("S%1").arg(i);
    FillSet(all);
    StripLines lines;
    lines[0].Caption = QStringLiteral("S198");
    ScrollStripLines(lines, false, QString(), {});
    EXPECT_EQ(lines[0].Caption, QStringLiteral("S199"));
    EXPECT_EQ(lines[1].Caption, QStringLiteral("S200"));
    // S200 is the last row of the table, so the line after it stays empty instead of reading past
    // the table.
    EXPECT_EQ(lines[2].Caption, QString());
}

TEST_F(StripTest, SelectPutsTheStockOnLineZeroAndClearsPicturesPastTheSet)
{
    FillSet({"AA", "BB", "CC", "DD"});
    StripLines lines;
    QList<int> filled;
    // The callback receives the index of each line that gets a stock, here 0 and 1 for CC and DD.
    ASSERT_TRUE(SelectStripLines(lines, QStringLiteral("CC"), [&](int k) { filled << k; }));
    EXPECT_EQ(CaptionsOf(lines), List({"CC", "DD", "", "", "", "", ""}));
    EXPECT_EQ(filled, (QList<int>{0, 1}));
    EXPECT_TRUE(lines[1].HasPicture);
    EXPECT_FALSE(lines[2].HasPicture);
    StripLines untouched = lines;
    // A symbol missing from the set makes the select return false and leaves every line as it was.
    EXPECT_FALSE(SelectStripLines(lines, QStringLiteral("ZZ"), {}));
    EXPECT_EQ(CaptionsOf(lines), CaptionsOf(untouched));
}

TEST(MarkerRule, PositionsFromTheRatingAndTheBarWidth)
{
    struct Case
    {
        int w;
        double r;
        int x;
    };
    // At width 305 each whole step of rating moves the marker about 69 pixels to the left, from
    // 287 at rating 1 to 10 at rating 5; rating 2.5 gives 183, midway between 218 and 148.
    const Case cases[] = {{305, 1, 287}, {305, 2, 218}, {305, 2.5, 183}, {305, 3, 148},
                          {305, 4, 79},  {305, 5, 10},  {80, 5, 2},      {80, 1, 75}};
    for (const Case &c : cases)
        EXPECT_EQ(MarkerX(c.w, c.r), c.x) << "w=" << c.w << " r=" << c.r;
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so simply widening 2.3f to
    // double would fail; the value has to come back as the decimal 2.3.
    EXPECT_DOUBLE_EQ(RecommendationValue(2.3f), 2.3);
}

// The scale's captions stand at their marks while they fit there, and are pushed apart, by
// the gap at least and within the bar, where the type is wider than the marks allow.
TEST(ScaleCaptionPlaces, AtTheirMarksOrPushedApartWithinTheBar)
{
    struct Case
    {
        const char *what;
        ScaleLefts widths;
        std::optional<ScaleLefts> lefts;
    };
    // A bar from 200, 300 wide: marks at 200, 260 (centre), 350 (end), 400 (centre), 500 (end).
    const Case cases[] = {
        {"narrow type: at the marks", {20, 60, 26, 20, 60}, ScaleLefts{200, 230, 324, 390, 440}},
        {"a wide second caption pushes the third right", {21, 80, 60, 20, 60}, ScaleLefts{200, 226, 311, 390, 440}},
        {"the first two meet: the second moves right", {40, 80, 20, 20, 40}, ScaleLefts{200, 245, 330, 390, 460}},
        {"the last would pass the end: those before it move left", {20, 60, 26, 60, 110}, ScaleLefts{200, 229, 294, 325, 390}},
        {"too wide for the bar", {60, 70, 60, 60, 60}, std::nullopt},
    };
    for (const Case &c : cases) {
        // Bar from 200, width 300, gap 5. In the first case the captions sit at 200, 260-30=230,
        // 350-26=324, 400-10=390 and 500-60=440. In the second case, 260-40=220 is pushed to
        // 200+21+5=226, and 350-60=290 is pushed to 226+80+5=311.
        const std::optional<ScaleLefts> lefts = ScaleCaptionLefts(c.widths, 200, 300, 5);
        EXPECT_EQ(lefts, c.lefts) << c.what;
        // The widths 310 plus four gaps of 5 come to 330, which is more than 300, so no placement
        // exists.
        if (!lefts)
            continue;
        // These checks hold for every placed case: the first caption starts within the bar, the
        // last one ends by 500, and neighbouring captions stand at least the gap apart.
        EXPECT_GE((*lefts)[0], 200) << c.what;
        EXPECT_LE((*lefts)[4] + c.widths[4], 500) << c.what;
        for (int i = 1; i < 5; ++i)
            EXPECT_GE((*lefts)[i], (*lefts)[i - 1] + c.widths[i - 1] + 5) << c.what << " caption " << i;
    }
}
