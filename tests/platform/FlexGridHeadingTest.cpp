// Headings too wide for their column: a smaller type first, then the start of the heading,
// and the whole heading as the heading band's tool tip.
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
TEST(FlexGridHeadings, ACutHeadingShowsWholeInItsToolTip)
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
} // namespace
