// Texts too wide for their column: a heading or a figure gets a smaller type first; still too
// wide, a text shows its start up to an ellipsis and a figure the ellipsis alone, with the whole
// text as tool tip; a bold title runs on over empty cells; texts with line breaks wrap.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridDelegate.h"
#include "platform/controls/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QPainter>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {
// The test expects CutText to return the whole text of a fixed-row cell that does not fit the
// given pixel width, and an empty string both for a cell that fits and for a body cell; the
// heading band's tool tip must then show that same text.
TEST(FlexGridCaptions, ACutHeadingShowsWholeInItsToolTip)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setTextMatrix(0, 0, QStringLiteral("Proposed Symbol"));
    grid.setTextMatrix(0, 1, QStringLiteral("Shares"));
    grid.setColWidth(0, 600);  // 40 pixels: cut even in the smaller type
    grid.setColWidth(1, 1500); // wide enough
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 0, 0, TwipsToPixels(600)), QStringLiteral("Proposed Symbol"));
    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 0, 1, TwipsToPixels(1500)), QString());
    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 1, 0, TwipsToPixels(600)), QString()); // body cell

    QWidget* band = grid.horizontalHeader()->viewport();
    // The point is half of column 0's pixel width across and 3 pixels down, so it falls inside the
    // first heading; QHelpEvent takes both the band-local point and its global position.
    const QPoint onFirst(TwipsToPixels(600) / 2, 3);
    QHelpEvent help(QEvent::ToolTip, onFirst, band->mapToGlobal(onFirst));
    QApplication::sendEvent(band, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Proposed Symbol"));
    QToolTip::hideText();
}
// True when some pixel of the area is much darker than the white cell background.
bool HasInk(const QImage& image, const QRect& area)
{
    // QRect's right() and bottom() are inclusive, so the loops visit every pixel of the area; a
    // gray value under 100 of 255 counts as ink, and the scan stops at the first such pixel.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST(FlexGridCaptions, ABoldTitleRunsOnOverTheEmptyCellsToItsRight)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // With grid lines set to 0, ink found in a sampled cell is taken to come from text.
    grid.setGridLines(0);
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 900); // 60 pixels each
    grid.setTextMatrix(1, 0, QStringLiteral("Largest % Gain in Price (NASDAQ)"));
    // The row and column are set to cell (1, 0) first because setCellFontBold acts on the cell
    // they select, not on the cell last given text.
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellFontBold(true);
    grid.setTextMatrix(2, 0, QStringLiteral("Cobalt Mining Corporation")); // not bold: cut at its edge
    grid.setRow(0);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.viewport()->grab().toImage();
    // At 60 pixels a column, column 2 begins 120 pixels right of where the titles start, so ink in
    // row 1 there can only come from the bold title running on past columns 0 and 1, while row 2's
    // plain name must stop at column 0's edge.
    const QRect title = grid.visualRect(grid.model()->index(1, 2));
    const QRect plain = grid.visualRect(grid.model()->index(2, 2));
    // Shrinking each rect by 2 pixels on every side keeps pixels at the cell's edges out of the
    // sample.
    EXPECT_TRUE(HasInk(shot, title.adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(HasInk(shot, plain.adjusted(2, 2, -2, -2)));
}
// U+2026, the single-character horizontal ellipsis that the tests expect cut texts to end with.
constexpr QChar Ellipsis(0x2026);

// A hidden tip lingers a moment before it goes: wait until it has.
void HideToolTip()
{
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST(FlexGridCaptions, FitLineShowsWholeTextsOrCutsThemWithAnEllipsis)
{
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const QString name = QStringLiteral("Testa Widgets & Gadgets");
    const QString shares = QStringLiteral("5,000,000");
    const QString heading = QStringLiteral("Proposed Symbol");
    // The widths come from the same font later passed to FitLine, so a width equal to the advance
    // is an exact fit and one pixel less is the smallest overflow.
    const int nameW = fm.horizontalAdvance(name), sharesW = fm.horizontalAdvance(shares);
    const int headingW = fm.horizontalAdvance(heading);
    enum Shown { Whole, WholeSmaller, StartAndEllipsis, EllipsisOnly, Nothing };
    const struct
    {
        const char* what;
        QString text;
        int width;
        bool heading;
        Shown shown;
    } cases[] = {
        {"text that fits exactly", name, nameW, false, Whole},
        {"text one pixel too wide", name, nameW - 1, false, StartAndEllipsis},
        {"text in half its width", name, nameW / 2, false, StartAndEllipsis},
        {"figure that fits exactly", shares, sharesW, false, Whole},
        {"figure one pixel too wide", shares, sharesW - 1, false, WholeSmaller},
        {"figure in half its width", shares, sharesW / 2, false, EllipsisOnly},
        {"figure with no room for the ellipsis", shares, 2, false, Nothing},
        {"price as a fraction", QStringLiteral("12 1/4"), fm.horizontalAdvance(QStringLiteral("12 1/4")) / 2, false,
         EllipsisOnly},
        {"date", QStringLiteral("01/05/98"), fm.horizontalAdvance(QStringLiteral("01/05/98")) / 2, false, EllipsisOnly},
        {"text with a date", QStringLiteral("Week of 01/05/98"), fm.horizontalAdvance(QStringLiteral("Week of 01/05/98")) / 2,
         false, StartAndEllipsis},
        {"heading one pixel too wide", heading, headingW - 1, true, WholeSmaller},
        {"heading in half its width", heading, headingW / 2, true, StartAndEllipsis},
        {"empty", QString(), 0, false, Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // FitLine gets the text, its font, the room in pixels and whether the text is a heading;
        // the returned Line carries the text to paint, the font to paint it in, and whether it was
        // cut.
        const FlexGridDelegate::Line line = FlexGridDelegate::FitLine(c.text, font, c.width, c.heading);
        switch (c.shown) {
        case Whole:
            EXPECT_EQ(line.text, c.text);
            EXPECT_EQ(line.font, font);
            EXPECT_FALSE(line.cut);
            break;
        case WholeSmaller:
            EXPECT_EQ(line.text, c.text);
            // QFontInfo gives the point size actually resolved, so the smaller type must really be
            // smaller; the whole text must then fit the width in that type.
            EXPECT_LT(QFontInfo(line.font).pointSizeF(), QFontInfo(font).pointSizeF());
            EXPECT_LE(QFontMetrics(line.font).horizontalAdvance(line.text), c.width);
            EXPECT_FALSE(line.cut);
            break;
        case StartAndEllipsis:
            EXPECT_TRUE(line.cut);
            EXPECT_TRUE(line.text.endsWith(Ellipsis)) << line.text.toStdString();
            // chopped(1) drops the ellipsis, so the rest must be a start of the original text;
            // more than one character means the ellipsis does not stand alone, and the width is
            // measured in the returned font.
            EXPECT_TRUE(c.text.startsWith(line.text.chopped(1))) << line.text.toStdString();
            EXPECT_GT(line.text.size(), 1);
            EXPECT_LE(QFontMetrics(line.font).horizontalAdvance(line.text), c.width);
            break;
        case EllipsisOnly:
            EXPECT_TRUE(line.cut);
            EXPECT_EQ(line.text, QString(Ellipsis));
            break;
        case Nothing:
            EXPECT_TRUE(line.cut);
            EXPECT_EQ(line.text, QString());
            break;
        }
    }
}

// The picture of the body cell (row, col).
QImage CellPicture(FlexGrid& grid, int row, int col)
{
    // visualRect is in viewport coordinates, so grabbing that rect of the viewport captures
    // exactly the cell.
    const QRect r = grid.visualRect(grid.model()->index(row, col));
    return grid.viewport()->grab(r).toImage();
}

TEST(FlexGridCaptions, ACutCellPaintsItsEllipsisAndGivesItsWholeTextAsToolTip)
{
    // One column each: a figure set right, a text centred, a name set left, lines that wrap,
    // and a text set right that fits.
    const QString texts[] = {QStringLiteral("5,000,000"), QStringLiteral("Week of 01/05/98"),
                             QStringLiteral("Testa <b>Widgets</b> & Gadgets"), QStringLiteral("Line one\nLine two"),
                             QStringLiteral("Acme")};
    // Each code is the alignment of the column with the same index in texts.
    const int codes[] = {7, 4, 1, 1, 7};
    // The real grid and the expected one are built by this same lambda, so they differ only in the
    // texts shown and their cell pictures can be compared pixel for pixel.
    auto make = [&](FlexGrid& grid, const QStringList& shown) {
        grid.setRows(3);
        grid.setCols(5);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setGridLines(0);
        for (int c = 0; c < 5; ++c) {
            grid.setColWidth(c, 600); // 40 pixels
            grid.setColAlignment(c, codes[c]);
            grid.setTextMatrix(1, c, shown[c]);
        }
        // Row 1 is given 600 twips, the same as each column's width.
        grid.setRowHeight(1, 600);
        grid.setRow(0);
        grid.resize(400, 200);
        grid.show();
    };
    FlexGrid grid;
    make(grid, {texts[0], texts[1], texts[2], texts[3], texts[4]});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The same cells painted from the texts they should show, none of them too wide.
    const QFontMetrics fm(grid.font());
    // With TwipsToPixels(600) giving 40 pixels, the room is 36.
    const int room = TwipsToPixels(600) - 4; // a text may reach a pixel short of the grid line
    const QString ellipsis(Ellipsis);
    FlexGrid expected;
    // The figure shows the ellipsis alone and the two texts are elided to the room, while the
    // wrapped lines and "Acme" are shown as they are.
    make(expected, {ellipsis, fm.elidedText(texts[1], Qt::ElideRight, room),
                    fm.elidedText(texts[2], Qt::ElideRight, room), texts[3], texts[4]});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&expected));
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(texts[c].toStdString());
        EXPECT_EQ(CellPicture(grid, 1, c), CellPicture(expected, 1, c));
    }

    // The name's tip is wrapped in qt with its angle brackets and ampersand escaped, so its tags
    // appear as characters rather than as rich-text markup; the wrapped and the fitting cell give
    // no tip.
    const QString tips[] = {texts[0], texts[1], QStringLiteral("<qt>Testa &lt;b&gt;Widgets&lt;/b&gt; &amp; Gadgets</qt>"),
                            QString(), QString()};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(texts[c].toStdString());
        // Hiding the last tip first keeps its text from being mistaken for this cell's.
        HideToolTip();
        const QPoint at = grid.visualRect(grid.model()->index(1, c)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tips[c]);
    }
    QToolTip::hideText();
}

TEST(FlexGridCaptions, ACutNameInAFixedColumnGivesItsWholeTextAsToolTip)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setFixedRows(1);
    // With one fixed column, column 0 belongs to the vertical header, so the tool-tip event goes
    // to that band's viewport rather than to the grid's.
    grid.setFixedCols(1);
    // 900 twips is the 60 pixels given earlier: room for "Acme", not for the long name.
    grid.setColWidth(0, 900);
    grid.setTextMatrix(1, 0, QStringLiteral("Testa Widgets & Gadgets"));
    grid.setTextMatrix(2, 0, QStringLiteral("Acme"));
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QWidget* band = grid.verticalHeader()->viewport();
    for (const auto& [row, tip] : {std::pair{1, QStringLiteral("Testa Widgets & Gadgets")}, std::pair{2, QString()}}) {
        HideToolTip();
        // CellCenter gives a point in the grid's coordinates, which mapFrom moves into the band's.
        const QPoint at = band->mapFrom(&grid, grid.CellCenter(row, 0));
        QHelpEvent help(QEvent::ToolTip, at, band->mapToGlobal(at));
        QApplication::sendEvent(band, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip) << row;
    }
    QToolTip::hideText();
}
} // namespace
