// The data grid driven offscreen: members and errors, Clip, Sort, AddItem, ColPosition, events,
// the view held back while drawing is off, and the grid without a view.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridDelegate.h"
#include "platform/controls/WindowUpdateLock.h"
#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A grid of rows x cols whose cell (r, c) reads "r,c".
void Fill(FlexGrid& g, int rows, int cols)
{
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

// The child widget under a cell's centre (body or frozen band) and the point in it.
std::pair<QWidget*, QPoint> At(FlexGrid& g, int row, int col)
{
    const QPoint wp = g.CellCenter(row, col);
    QWidget* target = g.childAt(wp);
    return {target, target->mapFrom(&g, wp)};
}

void ClickCell(FlexGrid& g, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    const auto [w, p] = At(g, row, col);
    QTest::mouseClick(w, button, {}, p);
}

int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(FlexGrid, IndexesOutsideTheGridRaise381)
{
    FlexGrid g;
    Fill(g, 3, 4);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TextMatrix row", [&] { (void)g.TextMatrix(3, 0); }},
        {"TextMatrix col", [&] { (void)g.TextMatrix(0, 4); }},
        {"TextMatrix negative", [&] { (void)g.TextMatrix(-1, 0); }},
        {"set TextMatrix", [&] { g.setTextMatrix(0, 9, QStringLiteral("x")); }},
        {"Row", [&] { g.setRow(3); }},
        {"Col", [&] { g.setCol(-1); }},
        {"RowSel", [&] { g.setRowSel(7); }},
        {"ColSel", [&] { g.setColSel(4); }},
        {"RowHeight", [&] { g.setRowHeight(5, 100); }},
        {"ColWidth read", [&] { (void)g.ColWidth(4); }},
        {"ColAlignment", [&] { g.setColAlignment(4, 1); }},
        {"TextArray", [&] { (void)g.TextArray(12); }},
        {"ColPosition", [&] { g.setColPosition(0, 4); }},
        {"TopRow", [&] { g.setTopRow(3); }},
    };
    for (const auto& [name, f] : cases)
        EXPECT_EQ(ErrorOf(f), 381) << name;
    // The grid is unchanged by the refused calls.
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("2,3"));
    EXPECT_EQ(ErrorOf([&] { g.setCellAlignment(10); }), 380);
}

TEST(FlexGrid, CurrentCellAndCellFormats)
{
    FlexGrid g;
    Fill(g, 4, 3);
    g.setRow(2);
    g.setCol(1);
    EXPECT_EQ(g.Text(), QStringLiteral("2,1"));
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 1);
    g.setCellForeColor(0xFF0000);
    g.setCellBackColor(0x80000005u);
    g.setCellFontBold(true);
    g.setCellFontUnderline(true);
    g.setCellTextStyle(3);
    g.setCellFontWidth(4);
    g.setCellAlignment(7);
    EXPECT_EQ(g.CellForeColor(), 0xFF0000u);
    EXPECT_EQ(g.CellBackColor(), 0x80000005u);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_TRUE(g.CellFontUnderline());
    EXPECT_EQ(g.CellTextStyle(), 3);
    EXPECT_EQ(g.CellFontWidth(), 4.0f);
    EXPECT_EQ(g.CellAlignment(), 7);
    // Only the current cell took the formats.
    g.setRow(1);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.CellForeColor(), 0u);
    // An unset cell follows its column's alignment.
    g.setColAlignment(1, 4);
    EXPECT_EQ(g.CellAlignment(), 4);
    // Clear empties texts and formats but keeps the size and the column alignment.
    g.Clear();
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    g.setRow(2);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.ColAlignment(1), 4);
}

// RowColChange when the current cell moves, SelChange when the current cell or the selected
// block does, and neither when a member is set to the value it has.
TEST(FlexGrid, MovesOfCellAndSelectionAreSignalledOnce)
{
    FlexGrid g;
    Fill(g, 5, 4);
    g.resize(400, 300);
    g.show();
    g.setRow(1);
    g.setCol(1);
    struct Case
    {
        const char* name;
        std::function<void()> change;
        int rowColChanges, selChanges;
    };
    const std::vector<Case> cases = {
        {"Row to another", [&] { g.setRow(3); }, 1, 1},
        {"Row unchanged", [&] { g.setRow(3); }, 0, 0},
        {"Col to another", [&] { g.setCol(2); }, 1, 1},
        {"RowSel extends", [&] { g.setRowSel(4); }, 0, 1},
        {"ColSel extends", [&] { g.setColSel(3); }, 0, 1},
        {"ColSel unchanged", [&] { g.setColSel(3); }, 0, 0},
        {"Row set to itself drops the rows below", [&] { g.setRow(3); }, 0, 1},
        {"click on another cell", [&] { ClickCell(g, 2, 1); }, 1, 1},
    };
    for (const Case& c : cases) {
        QSignalSpy rowCol(&g, &FlexGrid::RowColChange);
        QSignalSpy sel(&g, &FlexGrid::SelChange);
        c.change();
        EXPECT_EQ(rowCol.count(), c.rowColChanges) << c.name;
        EXPECT_EQ(sel.count(), c.selChanges) << c.name;
    }
}

// In a dialog the grid is one stop of the Tab chain: Tab and Shift+Tab leave it for the
// window's buttons and come back, as real keys through the window; the arrow keys still move
// between its cells.
TEST(FlexGrid, TabLeavesTheGridForTheNextControlAndComesBack)
{
    QWidget dialog;
    auto* g = new FlexGrid(&dialog);
    Fill(*g, 4, 3);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setGeometry(0, 0, 300, 150);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    cancel->move(0, 160);
    ok->move(100, 160);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    g->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }, 5000));
    g->setRow(1);
    g->setCol(1);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
    } steps[] = {
        {Qt::NoModifier, cancel}, {Qt::NoModifier, ok},         {Qt::NoModifier, g},
        {Qt::ShiftModifier, ok},  {Qt::ShiftModifier, cancel}, {Qt::ShiftModifier, g},
    };
    for (const auto& step : steps) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.focus);
    }
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
}

TEST(FlexGrid, ResizingKeepsTextsAndTextArrayRunsOn)
{
    FlexGrid g;
    Fill(g, 3, 3);
    g.setCols(5);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("2,2"));
    EXPECT_EQ(g.TextMatrix(2, 4), QString());
    g.setCols(2);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1,1"));
    g.setRows(1);
    EXPECT_EQ(g.FixedRows(), 1);
    g.setRows(3);
    EXPECT_EQ(g.TextMatrix(2, 0), QString());
    // TextArray: row = index / Cols, column = index mod Cols.
    g.setTextArray(3, QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("x"));
    EXPECT_EQ(g.TextArray(0), QStringLiteral("0,0"));
}

TEST(FlexGrid, SizesAreTwipsAndZeroHides)
{
    FlexGrid g;
    Fill(g, 3, 3);
    g.setColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    EXPECT_EQ(g.columnWidth(1), 100);
    g.setColWidth(2, 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1,2")); // hidden text stays readable
    g.setRowHeight(1, 0);
    EXPECT_TRUE(g.isRowHidden(1));
    g.setRowHeight(1, 480);
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_EQ(g.rowHeight(1), 32);
    EXPECT_EQ(g.RowHeight(1), 480);
    g.Move(150, 300, 8775, 3000);
    EXPECT_EQ(g.Left(), 150);
    EXPECT_EQ(g.Top(), 300);
    EXPECT_EQ(g.Width(), 8775);
    EXPECT_EQ(g.width(), 585);
}

TEST(FlexGrid, ClipReadsAndWritesTheSelectedBlock)
{
    FlexGrid g;
    Fill(g, 4, 4);
    g.setRow(2);
    g.setCol(2);
    g.setRowSel(1); // the block may be selected upwards
    g.setColSel(3);
    EXPECT_EQ(g.Clip(), QStringLiteral("1,2\t1,3\r2,2\t2,3"));
    g.setClip(QStringLiteral("a\tb\tdropped\r\nc"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("a"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("c"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("2,3"));
    // A single cell's Clip is its text.
    g.setRow(0);
    g.setCol(0);
    EXPECT_EQ(g.Clip(), QStringLiteral("0,0"));
}

TEST(FlexGrid, AddItemSplitsAtTabAndDropsSurplus)
{
    FlexGrid g;
    g.setRows(1);
    g.setCols(3);
    g.AddItem(QStringLiteral("a\tb\tc\td"));
    g.AddItem(QStringLiteral("only"));
    g.AddItem(QStringLiteral("first"), 1);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("first"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("c"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("only"));
    EXPECT_EQ(g.TextMatrix(3, 1), QString());
}

TEST(FlexGrid, SortOrdersRowsWithTheirFormats)
{
    struct Case { int order; QStringList keys; QStringList expected; };
    const std::vector<Case> cases = {
        {1, {"10", "9", "abc", "1,200.5", "-3"}, {"-3", "9", "10", "1,200.5", "abc"}},
        {2, {"10", "9", "abc", "1,200.5", "-3"}, {"abc", "1,200.5", "10", "9", "-3"}},
        {1, {"beta", "Alpha", "gamma"}, {"Alpha", "beta", "gamma"}},
        {7, {"beta", "Alpha", "gamma"}, {"Alpha", "beta", "gamma"}},
        {8, {"b", "a", "c"}, {"c", "b", "a"}},
        {3, {"2", "x", "1"}, {"x", "1", "2"}},
    };
    for (const Case& k : cases) {
        FlexGrid g;
        g.setRows(k.keys.size() + 1);
        g.setCols(3);
        for (int i = 0; i < k.keys.size(); ++i) {
            g.setTextMatrix(i + 1, 1, k.keys[i]);
            g.setTextMatrix(i + 1, 2, QStringLiteral("row of ") + k.keys[i]);
            g.setRow(i + 1);
            g.setCol(2);
            g.setCellFontBold(k.keys[i] == k.expected.first());
        }
        g.setTextMatrix(0, 1, QStringLiteral("header"));
        g.setCol(1); // Row = RowSel: every non-fixed row is sorted on column 1
        g.setSort(k.order);
        QStringList got;
        for (int r = 1; r < g.Rows(); ++r) {
            got << g.TextMatrix(r, 1);
            EXPECT_EQ(g.TextMatrix(r, 2), QStringLiteral("row of ") + g.TextMatrix(r, 1));
        }
        EXPECT_EQ(got, k.expected) << "order " << k.order;
        EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("header"));
        g.setRow(1);
        g.setCol(2);
        EXPECT_TRUE(g.CellFontBold()) << "formats move with their rows, order " << k.order;
    }
}

TEST(FlexGrid, SortLimitedToSelectedRowsAndStable)
{
    FlexGrid g;
    g.setRows(6);
    g.setCols(2);
    const QStringList keys = {"h", "5", "3", "3", "1", "0"};
    for (int r = 0; r < 6; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, keys[r]);
    }
    g.setRow(1);
    g.setCol(1);
    g.setRowSel(4);
    g.setSort(1);
    QStringList order;
    for (int r = 0; r < 6; ++r)
        order << g.TextMatrix(r, 0);
    EXPECT_EQ(order, QStringList({"0", "4", "2", "3", "1", "5"}));
}

TEST(FlexGrid, ColPositionMovesColumnWithItsWidth)
{
    FlexGrid g;
    Fill(g, 2, 5);
    g.setColWidth(1, 600);
    g.setColAlignment(1, 7);
    g.setColPosition(1, 3);
    QStringList row;
    for (int c = 0; c < 5; ++c)
        row << g.TextMatrix(1, c);
    EXPECT_EQ(row, QStringList({"1,0", "1,2", "1,3", "1,1", "1,4"}));
    EXPECT_EQ(g.ColWidth(3), 600);
    EXPECT_EQ(g.ColAlignment(3), 7);
    g.setColPosition(3, 0);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("0,1"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("0,0"));
}

TEST(FlexGrid, RedrawFalseHoldsChangesUntilTurnedOn)
{
    FlexGrid g;
    Fill(g, 3, 3);
    QSignalSpy spy(g.model(), &QAbstractItemModel::dataChanged);
    g.setRedraw(false);
    for (int i = 0; i < 50; ++i)
        g.setTextMatrix(1, 1, QString::number(i));
    g.setTextMatrix(2, 2, QStringLiteral("z"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("49"));
    g.setRedraw(true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toModelIndex(), g.model()->index(1, 1));
    EXPECT_EQ(spy.at(0).at(1).toModelIndex(), g.model()->index(2, 2));
}

TEST(FlexGrid, MouseEventsReportCellAndTwips)
{
    FlexGrid g;
    Fill(g, 6, 4);
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy down(&g, &FlexGrid::MouseDown);
    QSignalSpy click(&g, &FlexGrid::Click);
    QSignalSpy dbl(&g, &FlexGrid::DblClick);
    ClickCell(g, 2, 2);
    EXPECT_EQ(g.MouseRow(), 2);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(down.at(0).at(2).toDouble(), g.CellCenter(2, 2).x() * 15.0);
    EXPECT_EQ(click.count(), 1);
    // A header click selects the column below the fixed row, ready for Sort.
    ClickCell(g, 0, 3);
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.RowSel(), 5);
    // A click on the fixed column selects the row.
    ClickCell(g, 4, 0);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.ColSel(), 3);
    // The right button leaves the selection alone.
    ClickCell(g, 2, 2, Qt::RightButton);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(down.last().at(0).toInt(), 2);
    const auto [w, p] = At(g, 2, 2);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    EXPECT_EQ(dbl.count(), 1);
}

TEST(FlexGrid, FixedRowsStayInViewWhileTheBodyScrolls)
{
    FlexGrid g;
    Fill(g, 100, 4);
    g.resize(300, 150);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setTopRow(60);
    EXPECT_EQ(g.TopRow(), 60);
    EXPECT_EQ(g.RowAtPixel(g.CellCenter(0, 2).y()), 0);
    EXPECT_LT(g.RowPos(0), g.RowPos(60));
    EXPECT_EQ(g.RowAtPixel(g.CellCenter(60, 2).y()), 60);
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setTopRow(0);
    EXPECT_EQ(g.RowAtPixel(g.CellCenter(0, 0).y()), 0);
    EXPECT_EQ(g.ColAtPixel(g.CellCenter(0, 0).x()), 0);
}

TEST(FlexGrid, ManualDragEndsInDragDrop)
{
    FlexGrid g;
    Fill(g, 3, 5);
    g.resize(500, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy over(&g, &FlexGrid::DragOver);
    QSignalSpy drop(&g, &FlexGrid::DragDrop);
    QSignalSpy up(&g, &FlexGrid::MouseUp);
    const auto [band, from] = At(g, 0, 1);
    const QPoint to = At(g, 0, 3).second;
    QTest::mousePress(band, Qt::LeftButton, {}, from);
    g.Drag(1);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), band->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    EXPECT_EQ(over.count(), 1);
    QTest::mouseRelease(band, Qt::LeftButton, {}, to);
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 3);
    EXPECT_EQ(up.count(), 0);
    EXPECT_FALSE(g.Dragging());
}

TEST(FlexGrid, TopRowScrollsToTheRow)
{
    FlexGrid g;
    Fill(g, 200, 3);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setTopRow(120);
    EXPECT_EQ(g.TopRow(), 120);
    g.setRowHeight(5, 0);
    g.setTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);
}

namespace {

// Bands of pixel rows holding ink in a cell painted alone: one band per text line drawn.
int InkBands(const FlexGrid& g, int row, int col, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        FlexGridDelegate::PaintCell(&p, &g, QRect(QPoint(0, 0), size), row, col);
    }
    int bands = 0;
    bool inBand = false;
    for (int y = 1; y < size.height() - 2; ++y) {
        bool ink = false;
        for (int x = 1; x < size.width() - 2 && !ink; ++x)
            ink = qGray(img.pixel(x, y)) < 128;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

TEST(FlexGrid, ACellShowsOneLineUnlessItsTextBreaksLines)
{
    FlexGrid g;
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(2);
    g.setCols(2);
    g.setColWidth(1, 100 * 15);
    g.show();
    const int line = g.fontMetrics().lineSpacing();
    const QString longText = QStringLiteral("Consolidated Statement Of Income For Fiscal Year Ending");
    g.setTextMatrix(0, 1, longText);
    EXPECT_EQ(InkBands(g, 0, 1, QSize(100, 3 * line)), 1) << "a long text is cut, not wrapped";

    // Lines given by the text all show: the row grows to hold them.
    g.setRowHeight(1, line * 15);
    g.setTextMatrix(1, 1, QStringLiteral("First one.\r\nSecond.\r\nThird."));
    EXPECT_GE(g.rowHeight(1), 3 * line);
    EXPECT_EQ(InkBands(g, 1, 1, QSize(100, g.rowHeight(1))), 3);
    EXPECT_EQ(g.RowHeight(1), line * 15) << "the set height reads back unchanged";
}

namespace {

// A sheet built the way the builders build one: rows added, moved and dropped, fixed rows,
// heights (hidden, taller, a text that breaks lines), widths, alignments, a sort, a scroll.
void BuildSheet(FlexGrid& g)
{
    g.Clear();
    g.setRows(2);
    g.setCols(4);
    g.setRowHeight(1, 0);
    for (int r = 0; r < 60; ++r)
        g.AddItem(QStringLiteral("%1\tname %1\t%2\t").arg(r).arg(r * 7 % 13));
    g.AddItem(QStringLiteral("inserted\tx"), 5);
    g.RemoveItem(9);
    g.setRowHeight(3, 480);
    g.setRowHeight(20, 0);
    g.setTextMatrix(12, 3, QStringLiteral("First line.\r\nSecond line.\r\nThird."));
    g.setRowHeight(30, 600);
    g.setColWidth(1, 2400);
    g.setColWidth(2, 0);
    g.setColWidth(3, 900);
    for (int c = 0; c < 4; ++c)
        g.setColAlignment(c, c % 2 ? 1 : 7);
    g.setRow(2);
    g.setCol(2);
    g.setSort(3); // rows move with their heights
    g.setRows(50);
    g.setTopRow(25);
}

// What the view shows of the rows and columns.
std::vector<std::string> ViewState(const FlexGrid& g)
{
    QStringList out;
    out << QStringLiteral("model %1 x %2").arg(g.model()->rowCount()).arg(g.model()->columnCount());
    for (int r = 0; r < g.Rows(); ++r)
        out << QStringLiteral("row %1 %2 %3 %4").arg(r).arg(g.isRowHidden(r)).arg(g.rowHeight(r)).arg(g.TextMatrix(r, 0));
    for (int c = 0; c < g.Cols(); ++c)
        out << QStringLiteral("col %1 %2 %3").arg(c).arg(g.isColumnHidden(c)).arg(g.columnWidth(c));
    out << QStringLiteral("top %1").arg(g.TopRow());
    std::vector<std::string> lines;
    for (const QString& line : out)
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace

// Drawing off, the view hears nothing while the sheet is built and ends exactly as a view
// told of every step does; one removal and one insertion of rows, not one per row.
TEST(FlexGrid, AHeldViewIsToldOnceAndEndsAsATolderOne)
{
    FlexGrid told, held;
    for (FlexGrid* g : {&told, &held}) {
        Fill(*g, 30, 3);
        g->resize(400, 300);
        g->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held));
    BuildSheet(told);

    QSignalSpy inserted(held.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(held.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(held.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resized(held.verticalHeader(), &QHeaderView::sectionResized);
    held.setRedraw(false);
    BuildSheet(held);
    EXPECT_EQ(inserted.count() + removed.count() + changed.count() + resized.count(), 0);
    EXPECT_EQ(held.Rows(), 50) << "the store answers while the view waits";
    EXPECT_EQ(held.TopRow(), 25);
    held.setRedraw(true);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_LE(removed.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ViewState(held), ViewState(told));
}

// A window lock over the grid's window holds the view the same way, until it is released.
TEST(FlexGrid, AWindowLockHoldsTheViewUntilReleased)
{
    QWidget window;
    auto* g = new FlexGrid(&window);
    FlexGrid told;
    for (FlexGrid* grid : {g, &told}) {
        Fill(*grid, 10, 3);
        grid->resize(400, 300);
    }
    window.show();
    told.show();
    BuildSheet(told);
    QSignalSpy inserted(g->model(), &QAbstractItemModel::rowsInserted);
    {
        WindowUpdateLock lock(&window);
        BuildSheet(*g);
        EXPECT_EQ(inserted.count(), 0);
        g->setRedraw(true); // drawing on inside the lock: still held
        EXPECT_EQ(inserted.count(), 0);
    }
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(ViewState(*g), ViewState(told));
}

// A grid without a view keeps the same store: texts, heights, widths, sort, scroll asked.
TEST(FlexGrid, AModelOnlyGridKeepsWhatAViewedOneKeeps)
{
    FlexGrid viewed, alone(nullptr, FlexGrid::ModelOnly);
    ASSERT_TRUE(alone.IsModelOnly());
    QSignalSpy told(alone.model(), &QAbstractItemModel::rowsInserted);
    for (FlexGrid* g : {&viewed, &alone}) {
        Fill(*g, 5, 5);
        BuildSheet(*g);
    }
    EXPECT_EQ(told.count(), 0);
    ASSERT_EQ(alone.Rows(), viewed.Rows());
    for (int r = 0; r < viewed.Rows(); ++r) {
        EXPECT_EQ(alone.RowHeight(r), viewed.RowHeight(r)) << r;
        for (int c = 0; c < viewed.Cols(); ++c)
            EXPECT_EQ(alone.TextMatrix(r, c), viewed.TextMatrix(r, c)) << r << "," << c;
    }
    for (int c = 0; c < viewed.Cols(); ++c) {
        EXPECT_EQ(alone.ColWidth(c), viewed.ColWidth(c));
        EXPECT_EQ(alone.ColAlignment(c), viewed.ColAlignment(c));
    }
    EXPECT_EQ(alone.TopRow(), 25);
}

// Clear empties every cell, also one written before and read after, and the rows a text
// with line breaks made taller shrink back to their set height.
TEST(FlexGrid, ClearEmptiesCellsAndShrinksFittedRows)
{
    FlexGrid g;
    Fill(g, 4, 3);
    g.show();
    const int base = g.rowHeight(2);
    g.setRow(2);
    g.setCol(1);
    g.setCellFontBold(true);
    g.setTextMatrix(2, 2, QStringLiteral("a\r\nb\r\nc"));
    ASSERT_GT(g.rowHeight(2), base);
    g.Clear();
    EXPECT_EQ(g.rowHeight(2), base);
    EXPECT_EQ(g.TextMatrix(2, 2), QString());
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.Clip(), QString());
    g.setCols(4);
    g.setTextMatrix(3, 3, QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(3, 2), QString());
}
