// Captions too wide for their column: a heading gets a smaller type first, then shows its
// start with the whole heading as the band's tool tip; a bold title runs on over empty cells.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridDelegate.h"
#include "platform/controls/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {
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

    EXPECT_EQ(FlexGridDelegate::CutHeading(&grid, 0, 0, TwipsToPixels(600)), QStringLiteral("Proposed Symbol"));
    EXPECT_EQ(FlexGridDelegate::CutHeading(&grid, 0, 1, TwipsToPixels(1500)), QString());
    EXPECT_EQ(FlexGridDelegate::CutHeading(&grid, 1, 0, TwipsToPixels(600)), QString()); // body cell

    QWidget* band = grid.horizontalHeader()->viewport();
    const QPoint onFirst(TwipsToPixels(600) / 2, 3);
    QHelpEvent help(QEvent::ToolTip, onFirst, band->mapToGlobal(onFirst));
    QApplication::sendEvent(band, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Proposed Symbol"));
    QToolTip::hideText();
}
// True when some pixel of the area is much darker than the white cell background.
bool HasInk(const QImage& image, const QRect& area)
{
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
    grid.setGridLines(0);
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 900); // 60 pixels each
    grid.setTextMatrix(1, 0, QStringLiteral("Largest % Gain in Price (NASDAQ)"));
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellFontBold(true);
    grid.setTextMatrix(2, 0, QStringLiteral("Cobalt Mining Corporation")); // not bold: cut at its edge
    grid.setRow(0);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect title = grid.visualRect(grid.model()->index(1, 2));
    const QRect plain = grid.visualRect(grid.model()->index(2, 2));
    EXPECT_TRUE(HasInk(shot, title.adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(HasInk(shot, plain.adjusted(2, 2, -2, -2)));
}
} // namespace
