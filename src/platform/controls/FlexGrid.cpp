// FlexGrid: cell store, properties and mouse/key handling of the program's data grid.
#include "platform/controls/FlexGrid.h"

#include "platform/controls/FlexGridDelegate.h"
#include "platform/controls/FlexGridHeader.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/controls/Twips.h"
#include "platform/controls/VbInput.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QScrollBar>

// Implements a data grid on QTableView whose cells live in the grid's own flat row-major store
// (m_cells, cell (r, c) at r * m_cols + c), which FlexGridModel presents to the view. Fixed rows
// and columns are hidden from the scrolling body and drawn instead in the two header bands and the
// corner button; this object filters their viewports for painting, tooltips and mouse input.
// Setters check indexes and values through RaiseError, update the store, then report the changed
// range. While held() is true, counts, sizes, scroll positions and changed ranges are only noted,
// and releaseView() passes them to the model and bands at once. Sizes are kept in twips and turned
// into pixels when applied.
FlexGrid::FlexGrid(QWidget* parent, ViewMode mode) : QTableView(parent), m_modelOnly(mode == ModelOnly)
{
    m_model = new FlexGridModel(this);
    m_delegate = new FlexGridDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The header bands show the fixed rows and columns, frozen while the body scrolls.
    setHorizontalHeader(new FlexGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new FlexGridHeader(Qt::Vertical, this));
    // Default section sizes come from the twips defaults, so sections the view adds before any
    // size is applied already have the grid's default size.
    horizontalHeader()->setDefaultSectionSize(TwipsToPixels(m_defaultColWidth));
    verticalHeader()->setDefaultSectionSize(TwipsToPixels(m_defaultRowHeight));
    setCornerButtonEnabled(false);
    // Paint, tooltip and mouse events of the band viewports and the corner go through eventFilter.
    // Mouse tracking lets moves without a pressed button reach it as well, which keeps MouseRow
    // and MouseCol current over the headings.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setMouseTracking(true);
    verticalHeader()->viewport()->setMouseTracking(true);
    if (QWidget* corner = cornerWidget()) {
        corner->installEventFilter(this);
        corner->setMouseTracking(true);
    }
    // Qt's own selection, editing and grid lines stay off: the grid keeps its selection in m_row,
    // m_col, m_rowSel and m_colSel, and its line style in m_gridLines.
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tab and Shift+Tab move the focus on to the window's next control and back, as from any
    // other control: the grid moves between cells by the arrow keys only.
    setTabKeyNavigation(false);
    // The program sizes grids of two rows and two columns before it fills them.
    setRows(2);
    setCols(2);
    // setRows and setCols also end in refreshFixed, but each returns early when the count is
    // unchanged. This call covers a grid whose initial counts already match.
    refreshFixed();
}

FlexGrid::~FlexGrid() = default;

// ---- store access and checks ----

void FlexGrid::checkRow(int row) const
{
    // Any row outside 0..Rows()-1 raises InvalidPropertyArrayIndex before the store is touched;
    // with 0 rows every index is refused.
    if (row < 0 || row >= m_rows)
        RaiseError(VbErr::InvalidPropertyArrayIndex, QStringLiteral("FlexGrid"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        RaiseError(VbErr::InvalidPropertyArrayIndex, QStringLiteral("FlexGrid"));
}

// Reads a cell without making the store. After Clear() the store is empty, and every cell then
// reads as one shared default FlexCell, so reading never allocates rows * cols cells.
const FlexCell& FlexGrid::CellAt(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    if (m_cellsDropped) {
        // Made once on first use and never deleted, so the reference returned stays valid for the
        // rest of the run.
        static const FlexCell* const empty = new FlexCell();
        return *empty;
    }
    return m_cells[row * m_cols + col];
}

// The writing counterpart of CellAt: it remakes a dropped store, filled with default cells, before
// handing out a reference, so a write always lands in a real cell.
FlexCell& FlexGrid::cellRef(int row, int col)
{
    checkRow(row);
    checkCol(col);
    ensureCells();
    return m_cells[row * m_cols + col];
}

// After Clear() the vector is empty. Resizing it to rows * cols fills it with default cells; for
// example, a cleared 3x4 grid gets 12 fresh cells on its first write.
void FlexGrid::ensureCells()
{
    if (!m_cellsDropped)
        return;
    m_cellsDropped = false;
    m_cells.resize(qsizetype(m_rows) * m_cols);
}

// Flags a row once any of its texts holds \n or \r. This function only sets the flag and never
// clears it, so FittedRowPixels checks each cell's text again. m_anyBreaks lets refitRows skip all
// work while no row has been flagged.
void FlexGrid::noteText(int row, const QString& text)
{
    if (TextScan::FindEither(text, u'\n', u'\r') >= 0) {
        m_rowBreaks[row] = 1;
        m_anyBreaks = true;
    }
}

bool FlexGrid::IsFixed(int row, int col) const
{
    // A cell is fixed when it lies in either band. With 1 fixed row and 1 fixed column, (0,5) and
    // (5,0) are both fixed and (1,1) is not.
    return row < m_fixedRows || col < m_fixedCols;
}

void FlexGrid::cellChanged(int row, int col)
{
    rangeChanged(row, col, row, col);
}

// When the view is not held, the model is told at once, the rows in the range are refitted for
// line breaks, and only the bands the range reaches are repainted. While held, ranges merge into
// one bounding box for releaseView: (2,1)-(2,1) followed by (5,0)-(6,3) leaves (2,0)-(6,3)
// pending.
void FlexGrid::rangeChanged(int top, int left, int bottom, int right)
{
    if (!held()) {
        m_model->cellsChanged(top, left, bottom, right);
        refitRows(top, bottom);
        // A range starting in the fixed rows reaches the top band, which draws them; the same
        // holds for fixed columns and the left band, and for both together and the corner.
        if (top < m_fixedRows)
            horizontalHeader()->viewport()->update();
        if (left < m_fixedCols)
            verticalHeader()->viewport()->update();
        if (top < m_fixedRows && left < m_fixedCols)
            if (QWidget* corner = cornerWidget())
                corner->update();
        return;
    }
    if (!m_pending) {
        m_pending = true;
        m_pendTop = top, m_pendLeft = left, m_pendBottom = bottom, m_pendRight = right;
        return;
    }
    m_pendTop = std::min(m_pendTop, top);
    m_pendLeft = std::min(m_pendLeft, left);
    m_pendBottom = std::max(m_pendBottom, bottom);
    m_pendRight = std::max(m_pendRight, right);
}

// ---- size ----

int FlexGrid::Rows() const { return m_rows; }
int FlexGrid::Cols() const { return m_cols; }
int FlexGrid::FixedRows() const { return m_fixedRows; }
int FlexGrid::FixedCols() const { return m_fixedCols; }

// Rows are the outer index of the row-major store, so a plain resize adds or drops whole rows at
// the end and keeps every other cell in place. first..last are the rows added or removed: going
// from 5 to 3 rows or from 3 to 5 both give 3..4.
void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    if (rows == m_rows)
        return;
    const bool grow = rows > m_rows;
    const int first = grow ? m_rows : rows, last = grow ? rows - 1 : m_rows - 1;
    // While held, the model is not told. Instead, m_lowRows remembers the lowest row whose place
    // changed, so releaseView can report everything from there down.
    const bool tell = !held();
    if (tell)
        m_model->beginRows(first, last, grow);
    else
        m_lowRows = std::min(m_lowRows, first);
    m_rows = rows;
    // A dropped store stays dropped; ensureCells makes it at the current size when a cell is next
    // written.
    if (!m_cellsDropped)
        m_cells.resize(qsizetype(m_rows) * m_cols);
    // A new row gets height -1 (the default), no break flag and empty row data.
    m_rowHeight.resize(m_rows, -1);
    m_rowBreaks.resize(m_rows, 0);
    m_rowData.resize(m_rows);
    if (tell) {
        // The view now has exactly m_rows rows, so nothing is left for releaseView to report about
        // rows.
        m_viewRows = m_lowRows = m_rows;
        m_model->endRows(grow);
    }
    if (m_fixedRows > m_rows)
        m_fixedRows = m_rows;
    // New rows that fall inside the fixed rows must leave the body, which applyRowSize does by
    // hiding them.
    if (grow)
        for (int r = first; r <= last && r < m_fixedRows; ++r)
            sizeRow(r);
    // The current row and the selection end are pulled back into range; with 0 rows they go to 0,
    // not -1.
    const int maxRow = std::max(0, m_rows - 1);
    m_row = std::min(m_row, maxRow);
    m_rowSel = std::min(m_rowSel, maxRow);
    // The pending range must not point past the last row when releaseView reports it.
    if (m_pending)
        m_pendBottom = std::min(m_pendBottom, m_rows - 1);
    refreshFixed();
}

// Columns are the inner index, so a new column count means rebuilding the store: in each row, the
// first min(old, new) cells move to their new place. For example, going from 2x3 to 2x2 moves old
// cells 0, 1, 3 and 4 to new cells 0, 1, 2 and 3.
void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    if (cols == m_cols)
        return;
    const bool grow = cols > m_cols;
    const int first = grow ? m_cols : cols, last = grow ? cols - 1 : m_cols - 1;
    const bool tell = !held();
    if (tell)
        m_model->beginCols(first, last, grow);
    else
        m_lowCols = std::min(m_lowCols, first);
    if (!m_cellsDropped) {
        QVector<FlexCell> cells(qsizetype(m_rows) * cols);
        const int keep = std::min(cols, m_cols);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < keep; ++c)
                cells[r * cols + c] = std::move(m_cells[r * m_cols + c]);
        m_cells = std::move(cells);
    }
    m_cols = cols;
    m_colWidth.resize(m_cols, -1);
    // New columns get width -1, which reads as the default width, and alignment code 9.
    m_colAlignment.resize(m_cols, 9);
    if (tell) {
        m_viewCols = m_lowCols = m_cols;
        m_model->endCols(grow);
    }
    if (m_fixedCols > m_cols)
        m_fixedCols = m_cols;
    if (grow)
        for (int c = first; c <= last && c < m_fixedCols; ++c)
            sizeCol(c);
    const int maxCol = std::max(0, m_cols - 1);
    m_col = std::min(m_col, maxCol);
    m_colSel = std::min(m_colSel, maxCol);
    if (m_pending)
        m_pendRight = std::min(m_pendRight, m_cols - 1);
    refreshFixed();
}

// Rows that move between fixed and body are resized. Going from 1 to 3 fixed rows resizes rows 1
// and 2, which applyRowSize then hides from the body because the top band draws them; going back
// shows them again.
void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > m_rows)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    const int old = m_fixedRows;
    m_fixedRows = rows;
    for (int r = std::min(old, rows); r < std::max(old, rows) && r < m_rows; ++r)
        sizeRow(r);
    refreshFixed();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > m_cols)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    const int old = m_fixedCols;
    m_fixedCols = cols;
    for (int c = std::min(old, cols); c < std::max(old, cols) && c < m_cols; ++c)
        sizeCol(c);
    refreshFixed();
}

// ---- texts ----

QString FlexGrid::TextMatrix(int row, int col) const
{
    return CellAt(row, col).text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    cellRef(row, col).text = text;
    noteText(row, text);
    cellChanged(row, col);
}

QString FlexGrid::Text() const { return TextMatrix(m_row, m_col); }
void FlexGrid::setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

QString FlexGrid::TextArray(int index) const
{
    // Reads the grid as one row-major list: with 4 columns, index 9 is row 2, column 1. An index
    // past the last row is refused by the row check in CellAt.
    if (m_cols <= 0 || index < 0)
        RaiseError(VbErr::InvalidPropertyArrayIndex, QStringLiteral("FlexGrid"));
    return TextMatrix(index / m_cols, index % m_cols);
}

void FlexGrid::setTextArray(int index, const QString& text)
{
    if (m_cols <= 0 || index < 0)
        RaiseError(VbErr::InvalidPropertyArrayIndex, QStringLiteral("FlexGrid"));
    setTextMatrix(index / m_cols, index % m_cols, text);
}

// Joins the selected block's texts, separating columns with tabs and rows with rowEnd, and passes
// each text through cell when one is given. For example, a 2x2 block gives a, tab, b, rowEnd, c,
// tab, d.
QString FlexGrid::Clip(QChar rowEnd, const ClipCell& cell) const
{
    if (m_rows == 0 || m_cols == 0)
        return {};
    const auto [top, left, bottom, right] = selectedBlock();
    QString out;
    for (int r = top; r <= bottom; ++r) {
        if (r > top)
            out += rowEnd;
        for (int c = left; c <= right; ++c) {
            if (c > left)
                out += QChar('\t');
            const QString& text = CellAt(r, c).text;
            out += cell ? cell(text) : text;
        }
    }
    return out;
}

// Writes text back into the selected block. Tabs split columns; \r\n, \r and \n each end a row.
// Parts beyond the block are dropped, and cells the text does not reach keep their text. For
// example, x, tab, y, \r\n, z written into a block starting at (1,1) sets (1,1)=x, (1,2)=y and
// (2,1)=z.
void FlexGrid::setClip(const QString& text)
{
    if (m_rows == 0 || m_cols == 0)
        return;
    const auto [top, left, bottom, right] = selectedBlock();
    QString normal = text;
    // \r\n must become \r before lone \n is replaced, or each \r\n would count as two row ends.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normal.replace(QChar('\n'), QChar('\r'));
    const QStringList lines = normal.split(QChar('\r'));
    // Cells are written directly into m_cells, so the store must exist first. The whole block is
    // then reported once rather than cell by cell.
    ensureCells();
    for (int i = 0; i < lines.size() && top + i <= bottom; ++i) {
        const QStringList parts = lines[i].split(QChar('\t'));
        for (int j = 0; j < parts.size() && left + j <= right; ++j) {
            m_cells[(top + i) * m_cols + left + j].text = parts[j];
            noteText(top + i, parts[j]);
        }
    }
    rangeChanged(top, left, bottom, right);
}

// ---- current cell and selection ----

FlexGrid::Block FlexGrid::selectedBlock() const
{
    // The block runs from the current cell to the selection end in either direction: Row 5 with
    // RowSel 2 covers rows 2..5.
    return {std::min(m_row, m_rowSel), std::min(m_col, m_colSel), std::max(m_row, m_rowSel), std::max(m_col, m_colSel)};
}

int FlexGrid::Row() const { return m_row; }
int FlexGrid::Col() const { return m_col; }
int FlexGrid::RowSel() const { return m_rowSel; }
int FlexGrid::ColSel() const { return m_colSel; }

// Callers save the four positions before changing them. RowColChange fires only when the current
// cell moved, SelChange when any of the four changed, and nothing fires when a setter writes the
// same values again.
void FlexGrid::announceSelectionChange(int oldRow, int oldCol, int oldRowSel, int oldColSel)
{
    if (oldRow != m_row || oldCol != m_col)
        emit RowColChange();
    if (oldRow != m_row || oldCol != m_col || oldRowSel != m_rowSel || oldColSel != m_colSel) {
        emit SelChange();
        if (m_redraw)
            viewport()->update();
    }
}

// Setting Row also collapses the row selection onto it, so a following setRowSel extends from that
// row; setRowSel alone leaves Row as it is.
void FlexGrid::setRow(int row)
{
    checkRow(row);
    const int r = m_row, c = m_col, rs = m_rowSel, cs = m_colSel;
    m_row = m_rowSel = row;
    announceSelectionChange(r, c, rs, cs);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    const int r = m_row, c = m_col, rs = m_rowSel, cs = m_colSel;
    m_col = m_colSel = col;
    announceSelectionChange(r, c, rs, cs);
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    const int r = m_row, c = m_col, rs = m_rowSel, cs = m_colSel;
    m_rowSel = row;
    announceSelectionChange(r, c, rs, cs);
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    const int r = m_row, c = m_col, rs = m_rowSel, cs = m_colSel;
    m_colSel = col;
    announceSelectionChange(r, c, rs, cs);
}

// While held, a requested top row not yet applied is reported as is. Otherwise this is the row at
// the viewport's top, but never above the first body row, because fixed rows are hidden from the
// body. An empty view (rowAt gives -1) also reads as that first body row.
int FlexGrid::TopRow() const
{
    if (held() && m_pendTopRow >= 0)
        return m_pendTopRow;
    int r = rowAt(0);
    if (r >= m_rows) // a held view may still show rows the store no longer has
        r = m_rows - 1;
    return std::max(r < 0 ? 0 : r, std::min(m_fixedRows, std::max(0, m_rows - 1)));
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // While held, the row is kept in m_pendTopRow; releaseView scrolls to it once the model has
    // the rows.
    if (held()) { // scrolled once the view knows the rows
        m_pendTopRow = row;
        return;
    }
    // Geometry is updated first so that the scroll bar's range already covers newly added rows.
    updateGeometries();
    // Per-item scrolling: the bar's value counts visible rows above the top one.
    int value = 0;
    // Hidden rows, meaning fixed rows and rows of height 0, take no step of the bar. With 1 fixed
    // row and row 3 hidden, TopRow 5 gives value 3.
    for (int r = 0; r < row; ++r)
        if (!isRowHidden(r))
            ++value;
    verticalScrollBar()->setValue(value);
}

int FlexGrid::LeftCol() const
{
    if (held() && m_pendLeftCol >= 0)
        return m_pendLeftCol;
    const int c = columnAt(0);
    return std::max(c < 0 ? 0 : c, std::min(m_fixedCols, std::max(0, m_cols - 1)));
}

void FlexGrid::setLeftCol(int col)
{
    checkCol(col);
    if (held()) {
        m_pendLeftCol = col;
        return;
    }
    updateGeometries();
    int value = 0;
    for (int c = 0; c < col; ++c)
        if (!isColumnHidden(c))
            ++value;
    horizontalScrollBar()->setValue(value);
}

int FlexGrid::MouseRow() const { return m_mouseRow; }
int FlexGrid::MouseCol() const { return m_mouseCol; }

// ---- placement ----

int FlexGrid::Width() const { return TwipsWidth(this); }
int FlexGrid::Height() const { return TwipsHeight(this); }
int FlexGrid::Left() const { return TwipsLeft(this); }
int FlexGrid::Top() const { return TwipsTop(this); }
void FlexGrid::setWidth(int twips) { SetTwipsWidth(this, twips); }
void FlexGrid::setHeight(int twips) { SetTwipsHeight(this, twips); }
void FlexGrid::setLeft(int twips) { SetTwipsLeft(this, twips); }
void FlexGrid::setTop(int twips) { SetTwipsTop(this, twips); }
void FlexGrid::Move(int left, int top, int width, int height) { MoveTwips(this, left, top, width, height); }

// ---- rows and columns ----

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    return m_rowHeight[row] < 0 ? m_defaultRowHeight : m_rowHeight[row];
}

// While held, rows are not sized one by one: m_sizesDirty makes releaseView apply every column and
// row in one pass.
void FlexGrid::sizeRow(int row)
{
    if (held())
        m_sizesDirty = true;
    else
        applyRowSize(row);
}

// A column's width changes how its texts wrap, so every row's fitted height is checked again
// afterwards.
void FlexGrid::sizeCol(int col)
{
    if (held()) {
        m_sizesDirty = true;
        return;
    }
    applyColSize(col);
    refitRows(0, m_rows - 1);
}

// Turns a row's twips height into its state in the body: 0 hides the row and -1 takes the default.
// Hiding or showing is checked first, so an unchanged row makes no call to the view.
void FlexGrid::applyRowSize(int row)
{
    const int h = m_rowHeight[row];
    // Fixed rows are drawn in the top band, not in the scrolling body.
    if (h == 0 || row < m_fixedRows) {
        if (!isRowHidden(row))
            setRowHidden(row, true);
        // The top band draws fixed rows at FixedRowPixels, so it must pick up the new height.
        if (row < m_fixedRows)
            refreshFixed();
        return;
    }
    if (isRowHidden(row))
        setRowHidden(row, false);
    // A nonzero height that rounds to 0 pixels still gives a visible row of 1 pixel, and the
    // line-break fit may raise the height further.
    const int pixels = FittedRowPixels(row, std::max(1, TwipsToPixels(h < 0 ? m_defaultRowHeight : h)));
    if (rowHeight(row) != pixels)
        QTableView::setRowHeight(row, pixels);
}

int FlexGrid::FittedRowPixels(int row, int pixels) const
{
    // A text with line breaks shows all its lines: its row grows past its set height when
    // the lines, wrapped at the column's width, need more room. Other texts stay one line.
    if (!m_rowBreaks[row])
        return pixels;
    for (int c = 0; c < m_cols; ++c) {
        const FlexCell& cell = CellAt(row, c);
        if (!cell.text.contains(QChar('\n')) && !cell.text.contains(QChar('\r')))
            continue;
        // The stored width is the one the view is given (0 when hidden); a fixed column's
        // band draws its cells at the body row's height, so they count too.
        const int w = FixedColPixels(c);
        // Six pixels are taken off the width for the text; a column of 6 pixels or less has no
        // width left to wrap in and is skipped.
        if (w <= 6)
            continue;
        // Bold changes glyph widths and so the wrapping, so the cell's own boldness is applied to
        // the grid's font before measuring.
        QFont f = font();
        f.setBold(cell.bold);
        QString text = cell.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QChar('\r'), QChar('\n'));
        // The text is measured in a rect of the column's width and a height far beyond any text,
        // so only the wrapped lines decide the height, plus 4 pixels. For example, three lines of
        // 15 pixels ask for 49.
        const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, w - 6, 1 << 20), Qt::TextWordWrap, text);
        pixels = std::max(pixels, need.height() + 4);
    }
    return pixels;
}

// Fixed rows are left to the band and rows of height 0 stay hidden, so the loop starts below the
// fixed rows and skips those. Only rows whose fitted height differs from the view's are set.
void FlexGrid::refitRows(int top, int bottom)
{
    // Only rows whose text broke lines are taller than their set height.
    if (held() || !m_anyBreaks)
        return;
    for (int r = std::max(top, m_fixedRows); r <= bottom && r < m_rows; ++r) {
        if (m_rowHeight[r] == 0 || !m_rowBreaks[r])
            continue;
        const int base = std::max(1, TwipsToPixels(m_rowHeight[r] < 0 ? m_defaultRowHeight : m_rowHeight[r]));
        const int fitted = FittedRowPixels(r, base);
        if (rowHeight(r) != fitted)
            QTableView::setRowHeight(r, fitted);
    }
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    // -1 resets a row to the default height; any value below -1 is refused.
    if (twips < -1)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    m_rowHeight[row] = twips;
    sizeRow(row);
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return m_colWidth[col] < 0 ? m_defaultColWidth : m_colWidth[col];
}

// A width of 0 or a fixed column hides the column from the body; the left band draws fixed columns
// at FixedColPixels instead.
void FlexGrid::applyColSize(int col)
{
    const int w = m_colWidth[col];
    if (w == 0 || col < m_fixedCols) {
        setColumnHidden(col, true);
        if (col < m_fixedCols)
            refreshFixed();
        return;
    }
    if (isColumnHidden(col))
        setColumnHidden(col, false);
    setColumnWidth(col, std::max(1, TwipsToPixels(w < 0 ? m_defaultColWidth : w)));
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    // Setting a width by hand ends sizing by shares; otherwise the next resize would overwrite
    // this width from the shares.
    m_columnShares.clear();
    m_colWidth[col] = twips;
    sizeCol(col);
}

// Widths are given as percentages of the grid's width and kept, so resizeEvent applies them again
// each time the grid is resized.
void FlexGrid::SetColumnShares(const QVector<double>& percent)
{
    m_columnShares = percent;
    applyColumnShares();
}

// Each column with a share gets that percentage of Width() in twips, but never less than its
// widest text plus 8 pixels. For example, 25% of 8000 twips is 2000, and a text needing 2400
// widens the column to 2400. A share of 0 gives width 0, which hides the column, and columns past
// the list keep their widths.
void FlexGrid::applyColumnShares()
{
    const double width = Width();
    for (int c = 0; c < m_columnShares.size() && c < m_cols; ++c) {
        int twips = int(std::nearbyint(m_columnShares[c] * width / 100.0));
        if (m_columnShares[c] > 0) {
            int widest = 0;
            for (int r = 0; r < m_rows; ++r) {
                const FlexCell& cell = CellAt(r, c);
                if (cell.text.isEmpty())
                    continue;
                QFont f = font();
                f.setBold(cell.bold);
                widest = std::max(widest, QFontMetrics(f).horizontalAdvance(cell.text) + 8);
            }
            twips = std::max(twips, PixelsToTwips(widest));
        }
        m_colWidth[c] = twips;
        sizeCol(c);
    }
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    if (!m_columnShares.isEmpty())
        applyColumnShares();
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlignment[col];
}

void FlexGrid::setColAlignment(int col, int code)
{
    checkCol(col);
    // Codes 0 to 9 are accepted. The whole column is reported changed, since cells without an
    // alignment of their own use the column's.
    if (code < 0 || code > 9)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    m_colAlignment[col] = qint8(code);
    rangeChanged(0, col, m_rows - 1, col);
}

// Gives a column's left edge in twips relative to the grid. Fixed columns are summed from the left
// band's start, or the viewport's when the band is hidden, because the body hides them. Body
// columns use their place in the scrolled viewport.
int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    if (col < m_fixedCols) {
        int x = verticalHeader()->isVisible() ? verticalHeader()->x() : viewport()->x();
        for (int c = 0; c < col; ++c)
            x += FixedColPixels(c);
        return PixelsToTwips(x);
    }
    return PixelsToTwips(columnViewportPosition(col) + viewport()->x());
}

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    if (row < m_fixedRows) {
        int y = horizontalHeader()->isVisible() ? horizontalHeader()->y() : viewport()->y();
        for (int r = 0; r < row; ++r)
            y += FixedRowPixels(r);
        return PixelsToTwips(y);
    }
    return PixelsToTwips(rowViewportPosition(row) + viewport()->y());
}

// Moves column col to index position and shifts the columns in between by one; std::rotate does
// this for each row of the store and for the width and alignment vectors. For A B C D E, moving 1
// to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
void FlexGrid::setColPosition(int col, int position)
{
    checkCol(col);
    checkCol(position);
    if (col == position)
        return;
    ensureCells();
    for (int r = 0; r < m_rows; ++r) {
        FlexCell* row = m_cells.data() + qsizetype(r) * m_cols;
        if (col < position)
            std::rotate(row + col, row + col + 1, row + position + 1);
        else
            std::rotate(row + position, row + col, row + col + 1);
    }
    auto move = [&](auto& v) {
        if (col < position)
            std::rotate(v.begin() + col, v.begin() + col + 1, v.begin() + position + 1);
        else
            std::rotate(v.begin() + position, v.begin() + col, v.begin() + col + 1);
    };
    move(m_colWidth);
    move(m_colAlignment);
    // Every column in lo..hi changed place, so each is resized and the whole span is reported
    // once.
    const int lo = std::min(col, position), hi = std::max(col, position);
    for (int c = lo; c <= hi; ++c)
        sizeCol(c);
    rangeChanged(0, lo, m_rows - 1, hi);
}

// ---- current cell's look ----

int FlexGrid::CellAlignment() const
{
    const FlexCell& c = CellAt(m_row, m_col);
    // An alignment below 0 means the cell has none of its own, so it falls back to the column's.
    return c.alignment >= 0 ? c.alignment : m_colAlignment[m_col];
}

void FlexGrid::setCellAlignment(int code)
{
    if (code < 0 || code > 9)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    cellRef(m_row, m_col).alignment = qint8(code);
    cellChanged(m_row, m_col);
}

quint32 FlexGrid::CellForeColor() const { return CellAt(m_row, m_col).foreColor; }
quint32 FlexGrid::CellBackColor() const { return CellAt(m_row, m_col).backColor; }
bool FlexGrid::CellFontBold() const { return CellAt(m_row, m_col).bold; }
bool FlexGrid::CellFontUnderline() const { return CellAt(m_row, m_col).underline; }
float FlexGrid::CellFontWidth() const { return CellAt(m_row, m_col).fontWidth; }
int FlexGrid::CellTextStyle() const { return CellAt(m_row, m_col).textStyle; }
QPixmap FlexGrid::CellPicture() const { return CellAt(m_row, m_col).picture.pixmap(); }
int FlexGrid::CellPictureAlignment() const { return CellAt(m_row, m_col).pictureAlignment; }

void FlexGrid::setCellForeColor(quint32 color)
{
    cellRef(m_row, m_col).foreColor = color;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellBackColor(quint32 color)
{
    cellRef(m_row, m_col).backColor = color;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellFontBold(bool bold)
{
    cellRef(m_row, m_col).bold = bold;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellFontUnderline(bool underline)
{
    cellRef(m_row, m_col).underline = underline;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellFontWidth(float points)
{
    if (points < 0)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    cellRef(m_row, m_col).fontWidth = points;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellTextStyle(int style)
{
    if (style < 0 || style > 4)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    cellRef(m_row, m_col).textStyle = qint8(style);
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    cellRef(m_row, m_col).picture = picture;
    cellChanged(m_row, m_col);
}

void FlexGrid::setCellPictureAlignment(int code)
{
    // Picture alignment takes one code more than text alignment: 0 to 10.
    if (code < 0 || code > 10)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    cellRef(m_row, m_col).pictureAlignment = qint8(code);
    cellChanged(m_row, m_col);
}

// ---- whole grid ----

quint32 FlexGrid::BackColor() const { return m_backColor; }
quint32 FlexGrid::ForeColor() const { return m_foreColor; }
int FlexGrid::GridLines() const { return m_gridLines; }
bool FlexGrid::Redraw() const { return m_redraw; }

void FlexGrid::setBackColor(quint32 color)
{
    m_backColor = color;
    viewport()->update();
}

void FlexGrid::setForeColor(quint32 color)
{
    m_foreColor = color;
    viewport()->update();
}

void FlexGrid::setGridLines(int style)
{
    if (style < 0 || style > 3)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    m_gridLines = style;
    viewport()->update();
}

// Turning redraw off stops updates on the body, both bands and the corner. Turning it on first
// lets any held changes reach the view, then repaints. A grid built ModelOnly only records the
// flag.
void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (m_modelOnly)
        return;
    // The bands themselves, not only their viewports: a header that may not paint sizes its
    // sections without recomputing their positions each time.
    QWidget* const painted[] = {viewport(), horizontalHeader(), verticalHeader(), cornerWidget()};
    if (!on) {
        for (QWidget* w : painted)
            if (w)
                w->setUpdatesEnabled(false);
        return;
    }
    if (!held())
        releaseView();
    for (QWidget* w : painted)
        if (w) {
            w->setUpdatesEnabled(true);
            w->update();
        }
}

// Holds nest: each HoldView(true) is matched by a HoldView(false), and the view is released only
// when the last hold ends. A release with no hold open is ignored.
void FlexGrid::HoldView(bool hold)
{
    if (hold) {
        ++m_holds;
        return;
    }
    if (m_holds == 0)
        return;
    --m_holds;
    if (!held())
        releaseView();
}

void FlexGrid::releaseView()
{
    // The rows and columns from the first one whose place changed are told as removed and
    // inserted again: one signal each, whatever the fill did row by row.
    if (m_lowRows < m_viewRows) {
        m_model->beginRows(m_lowRows, m_viewRows - 1, false);
        m_viewRows = m_lowRows;
        m_model->endRows(false);
    }
    if (m_lowCols < m_viewCols) {
        m_model->beginCols(m_lowCols, m_viewCols - 1, false);
        m_viewCols = m_lowCols;
        m_model->endCols(false);
    }
    if (m_viewRows < m_rows) {
        m_model->beginRows(m_viewRows, m_rows - 1, true);
        m_viewRows = m_rows;
        m_model->endRows(true);
    }
    if (m_viewCols < m_cols) {
        m_model->beginCols(m_viewCols, m_cols - 1, true);
        m_viewCols = m_cols;
        m_model->endCols(true);
    }
    m_lowRows = m_rows;
    m_lowCols = m_cols;
    // Sizes go to the bands in one pass, widths first: a fitted row height depends on them.
    if (m_sizesDirty) {
        m_sizesDirty = false;
        for (int c = 0; c < m_cols; ++c)
            applyColSize(c);
        for (int r = 0; r < m_rows; ++r)
            applyRowSize(r);
    } else if (m_pending) {
        refitRows(m_pendTop, std::min(m_pendBottom, m_rows - 1));
    }
    // The pending range is cut to the current size, since rows or columns may have gone while
    // held.
    if (m_pending) {
        m_pending = false;
        m_model->cellsChanged(m_pendTop, m_pendLeft, std::min(m_pendBottom, m_rows - 1),
                              std::min(m_pendRight, m_cols - 1));
    }
    refreshFixed();
    // Scroll requests made while held are applied last, after rows, sizes and bands are final; a
    // request for a row or column that no longer exists is dropped.
    if (const int r = std::exchange(m_pendTopRow, -1); r >= 0 && r < m_rows)
        setTopRow(r);
    if (const int c = std::exchange(m_pendLeftCol, -1); c >= 0 && c < m_cols)
        setLeftCol(c);
}

int FlexGrid::MousePointer() const { return m_mousePointer; }
QCursor FlexGrid::MouseIcon() const { return m_mouseIcon; }
QCursor FlexGrid::DragIcon() const { return m_dragIcon; }
QString FlexGrid::Tag() const { return m_tag; }
void FlexGrid::setTag(const QString& tag)
{
    m_tag = tag;
    setProperty("Tag", tag); // the window resizer reads tags as a property
}
void FlexGrid::setDragIcon(const QCursor& icon) { m_dragIcon = icon; }

void FlexGrid::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyCursor();
}

void FlexGrid::setMouseIcon(const QCursor& icon)
{
    m_mouseIcon = icon;
    applyCursor();
}

// During a drag the cursor is the drag icon, or Qt's move cursor when there is none. Otherwise
// MousePointer picks a Qt cursor, with 99 taking the set icon (a pointing hand without one); any
// unlisted code unsets the cursor so each widget's own shows. The bands and the corner are
// separate widgets, so each is set.
void FlexGrid::applyCursor()
{
    QCursor cursor;
    bool standard = false;
    if (m_dragging) {
        cursor = m_dragIcon.pixmap().isNull() ? QCursor(Qt::DragMoveCursor) : m_dragIcon;
    } else {
        switch (m_mousePointer) {
        case 1: cursor = QCursor(Qt::ArrowCursor); break;
        case 2: cursor = QCursor(Qt::CrossCursor); break;
        case 3: cursor = QCursor(Qt::IBeamCursor); break;
        case 5: case 15: cursor = QCursor(Qt::SizeAllCursor); break;
        case 6: cursor = QCursor(Qt::SizeBDiagCursor); break;
        case 7: cursor = QCursor(Qt::SizeVerCursor); break;
        case 8: cursor = QCursor(Qt::SizeFDiagCursor); break;
        case 9: cursor = QCursor(Qt::SizeHorCursor); break;
        case 10: cursor = QCursor(Qt::UpArrowCursor); break;
        case 11: cursor = QCursor(Qt::WaitCursor); break;
        case 12: cursor = QCursor(Qt::ForbiddenCursor); break;
        case 13: cursor = QCursor(Qt::BusyCursor); break;
        case 14: cursor = QCursor(Qt::WhatsThisCursor); break;
        case 99: cursor = m_mouseIcon.pixmap().isNull() ? QCursor(Qt::PointingHandCursor) : m_mouseIcon; break;
        default: standard = true; break;
        }
    }
    QWidget* const parts[] = {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport(), cornerWidget()};
    for (QWidget* w : parts) {
        if (!w)
            continue;
        if (standard)
            w->unsetCursor();
        else
            w->setCursor(cursor);
    }
}

// ---- methods ----

QString FlexGrid::RowData(int row) const
{
    checkRow(row);
    return m_rowData.value(row);
}

void FlexGrid::setRowData(int row, const QString& data)
{
    checkRow(row);
    m_rowData[row] = data;
}

void FlexGrid::Clear()
{
    // The store is dropped whole rather than emptied cell by cell: the sheet that follows
    // usually resizes the grid first, and the cells are made again (in the memory kept)
    // when one is written.
    m_cells.clear();
    m_cellsDropped = true;
    // The whole grid is reported changed so that the views repaint; with no rows or no columns
    // there is no range to report.
    if (m_rows > 0 && m_cols > 0)
        rangeChanged(0, 0, m_rows - 1, m_cols - 1);
}

// Inserts a row at index, or appends it when index is -1 or equals Rows(). The item's
// tab-separated parts fill the columns from the left: extra parts are ignored and missing ones
// leave cells empty. For example, a, tab, b in a 3-column grid gives a, b and an empty cell.
void FlexGrid::AddItem(const QString& item, int index)
{
    if (index < -1 || index > m_rows)
        RaiseError(VbErr::InvalidPropertyArrayIndex, QStringLiteral("FlexGrid"));
    const int at = index < 0 ? m_rows : index;
    const bool tell = !held();
    if (tell)
        m_model->beginRows(at, at, true);
    else
        m_lowRows = std::min(m_lowRows, at);
    ensureCells();
    // The row's m_cols default cells are inserted at its start in the row-major store.
    m_cells.insert(qsizetype(at) * m_cols, m_cols, FlexCell());
    m_rowHeight.insert(at, -1);
    m_rowBreaks.insert(at, 0);
    m_rowData.insert(at, QString());
    ++m_rows;
    // Most rows hold no line break at all: then no cell needs to be looked at for one.
    const bool breaks = TextScan::FindEither(item, u'\n', u'\r') >= 0;
    qsizetype from = 0;
    for (int c = 0; c < m_cols && from <= item.size(); ++c) {
        qsizetype tab = TextScan::FindChar(item, u'\t', from);
        if (tab < 0)
            tab = item.size();
        QString part = item.mid(from, tab - from);
        if (breaks)
            noteText(at, part);
        m_cells[qsizetype(at) * m_cols + c].text = std::move(part);
        from = tab + 1;
    }
    if (tell) {
        m_viewRows = m_lowRows = m_rows;
        m_model->endRows(true);
    }
    // Rows below the inserted one moved down: their hidden/sized state moves with them.
    if (at < m_rows - 1)
        for (int r = at; r < m_rows; ++r)
            sizeRow(r);
}

// Removes one row. The fixed count, current row and selection end are pulled back inside the
// smaller grid, and every row from index down is resized, because each now holds the height of the
// row that was below it.
void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    const bool tell = !held();
    if (tell)
        m_model->beginRows(index, index, false);
    else
        m_lowRows = std::min(m_lowRows, index);
    ensureCells();
    m_cells.remove(qsizetype(index) * m_cols, m_cols);
    m_rowHeight.remove(index);
    m_rowBreaks.remove(index);
    m_rowData.remove(index);
    --m_rows;
    if (tell) {
        m_viewRows = m_lowRows = m_rows;
        m_model->endRows(false);
    }
    if (m_fixedRows > m_rows)
        m_fixedRows = m_rows;
    const int maxRow = std::max(0, m_rows - 1);
    m_row = std::min(m_row, maxRow);
    m_rowSel = std::min(m_rowSel, maxRow);
    for (int r = index; r < m_rows; ++r)
        sizeRow(r);
}

// Action 1 starts a drag and ends any mouse selection. Action 2 drops a running drag at the
// cursor's place and raises DragDrop there; any other case cancels the drag. The cursor follows
// each change.
void FlexGrid::Drag(int action)
{
    if (action == 1) {
        m_dragging = true;
        m_selecting = false;
    } else if (action == 2 && m_dragging) {
        m_dragging = false;
        const QPoint w = mapFromGlobal(QCursor::pos());
        trackMouse(w);
        emit DragDrop(this, PixelsToTwips(w.x()), PixelsToTwips(w.y()));
    } else {
        m_dragging = false;
    }
    applyCursor();
}

bool FlexGrid::Dragging() const { return m_dragging; }

// ---- mouse and keys ----

int FlexGrid::RowAtPixel(int y) const
{
    const QRect vp = viewport()->geometry();
    if (y >= vp.top()) {
        // While a build holds the view it still shows the sheet before: its rows may be
        // gone from the store.
        const int r = rowAt(y - vp.top());
        return r < m_rows ? r : -1;
    }
    const QHeaderView* band = horizontalHeader();
    if (!band->isVisible())
        return -1;
    int top = band->y();
    for (int r = 0; r < m_fixedRows && r < m_rows; ++r) {
        const int h = FixedRowPixels(r);
        if (y >= top && y < top + h)
            return r;
        top += h;
    }
    return -1;
}

int FlexGrid::ColAtPixel(int x) const
{
    const QRect vp = viewport()->geometry();
    if (x >= vp.left()) {
        const int c = columnAt(x - vp.left());
        return c < m_cols ? c : -1;
    }
    const QHeaderView* band = verticalHeader();
    if (!band->isVisible())
        return -1;
    int left = band->x();
    for (int c = 0; c < m_fixedCols && c < m_cols; ++c) {
        const int w = FixedColPixels(c);
        if (x >= left && x < left + w)
            return c;
        left += w;
    }
    return -1;
}

// Gives the centre in pixels, through the twips positions; fixed cells use the bands' sizes
// because the body hides them.
QPoint FlexGrid::CellCenter(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const int h = row < m_fixedRows ? FixedRowPixels(row) : rowHeight(row);
    const int w = col < m_fixedCols ? FixedColPixels(col) : columnWidth(col);
    return QPoint(TwipsToPixels(ColPos(col)) + w / 2, TwipsToPixels(RowPos(row)) + h / 2);
}

// The pixel height a band draws a row at, taken from the stored twips rather than the view, which
// hides fixed rows. It is 0 for height 0 or an index outside the grid, otherwise at least 1.
int FlexGrid::FixedRowPixels(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    const int h = m_rowHeight[row];
    return h == 0 ? 0 : std::max(1, TwipsToPixels(h < 0 ? m_defaultRowHeight : h));
}

int FlexGrid::FixedColPixels(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    const int w = m_colWidth[col];
    return w == 0 ? 0 : std::max(1, TwipsToPixels(w < 0 ? m_defaultColWidth : w));
}

// Zero when there are no fixed rows or all of them have height 0; refreshFixed then hides the top
// band.
int FlexGrid::FixedBandHeight() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows && r < m_rows; ++r)
        h += FixedRowPixels(r);
    return h;
}

int FlexGrid::FixedBandWidth() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols && c < m_cols; ++c)
        w += FixedColPixels(c);
    return w;
}

QWidget* FlexGrid::cornerWidget() const
{
    // The table's own corner button sits where the two bands meet; it paints the fixed corner.
    for (QAbstractButton* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        return b;
    return nullptr;
}

// Each band is shown only while it has some size, and updateGeometries then places the viewport
// after the bands. Repaints are skipped while Redraw is off.
void FlexGrid::refreshFixed()
{
    if (held()) // done once the view is told
        return;
    horizontalHeader()->setVisible(FixedBandHeight() > 0);
    verticalHeader()->setVisible(FixedBandWidth() > 0);
    updateGeometries();
    if (!m_redraw)
        return;
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (QWidget* corner = cornerWidget())
        corner->update();
}

// Paints the cells that lie in both the fixed rows and the fixed columns, row by row at the bands'
// sizes, skipping cells of zero width or height.
void FlexGrid::paintCorner(QWidget* corner)
{
    QPainter p(corner);
    int y = 0;
    for (int r = 0; r < m_fixedRows && r < m_rows; ++r) {
        const int h = FixedRowPixels(r);
        int x = 0;
        for (int c = 0; c < m_fixedCols && c < m_cols; ++c) {
            const int w = FixedColPixels(c);
            if (w > 0 && h > 0)
                FlexGridDelegate::PaintCell(&p, this, QRect(x, y, w, h), r, c);
            x += w;
        }
        y += h;
    }
}

// Only the band viewports and the corner are handled here. The corner's painting is done entirely
// by paintCorner. Mouse events of all three go to the grid's handlers and are swallowed, so the
// headers' own clicking and resizing never run.
bool FlexGrid::eventFilter(QObject* watched, QEvent* e)
{
    QWidget* corner = cornerWidget();
    const bool band = watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport();
    if (!band && (!corner || watched != corner))
        return QTableView::eventFilter(watched, e);
    if (watched == corner && e->type() == QEvent::Paint) {
        paintCorner(corner);
        return true;
    }
    if (watched == corner && e->type() == QEvent::ToolTip) {
        // A cut heading of the corner gives its whole text, as the bands' headings do.
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint at = corner->mapTo(this, help->pos());
        const int row = RowAtPixel(at.y()), col = ColAtPixel(at.x());
        // Only a heading the corner cuts short gets a tooltip. An empty whole text hides any
        // tooltip already shown and leaves the event ignored.
        const QString whole = row >= 0 && col >= 0 ? FlexGridDelegate::CutText(this, row, col, FixedColPixels(col))
                                                   : QString();
        if (whole.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            FlexGridDelegate::ShowWholeText(help, corner, whole);
        }
        return true;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Positions are mapped from the watched widget to the grid, so the same handlers serve the
        // body, the bands and the corner.
        const QPoint wp = static_cast<QWidget*>(watched)->mapTo(this, me->position().toPoint());
        if (e->type() == QEvent::MouseButtonPress)
            pressAt(me, wp);
        else if (e->type() == QEvent::MouseMove)
            moveAt(me, wp);
        else if (e->type() == QEvent::MouseButtonRelease)
            releaseAt(me, wp);
        else
            doubleClickAt(me, wp);
        return true;
    }
    default:
        return QTableView::eventFilter(watched, e);
    }
}

void FlexGrid::trackMouse(const QPoint& widgetPos)
{
    m_mouseRow = RowAtPixel(widgetPos.y());
    m_mouseCol = ColAtPixel(widgetPos.x());
}

// A body cell moves the current cell (unless extending) and the selection end. A column heading
// selects that column's body rows, from the first row below the fixed rows to the last; a row
// heading does the same across; the corner selects the whole body. With 1 fixed row in a 10-row
// grid, clicking column 3's heading gives Row 1, RowSel 9, and Col and ColSel 3.
void FlexGrid::selectAt(int row, int col, bool extend)
{
    if (row < 0 || col < 0)
        return;
    const int r0 = m_row, c0 = m_col, rs0 = m_rowSel, cs0 = m_colSel;
    const bool headerRow = row < m_fixedRows, headerCol = col < m_fixedCols;
    if (headerRow && !headerCol) {
        // A column header picks the whole column below the fixed rows.
        if (!extend)
            m_col = col;
        m_colSel = col;
        m_row = std::min(m_fixedRows, m_rows - 1);
        m_rowSel = m_rows - 1;
    } else if (headerCol && !headerRow) {
        if (!extend)
            m_row = row;
        m_rowSel = row;
        m_col = std::min(m_fixedCols, m_cols - 1);
        m_colSel = m_cols - 1;
    } else if (headerRow && headerCol) {
        m_row = std::min(m_fixedRows, m_rows - 1);
        m_col = std::min(m_fixedCols, m_cols - 1);
        m_rowSel = m_rows - 1;
        m_colSel = m_cols - 1;
    } else {
        if (!extend) {
            m_row = row;
            m_col = col;
        }
        m_rowSel = row;
        m_colSel = col;
    }
    announceSelectionChange(r0, c0, rs0, cs0);
}

// Body events arrive in viewport coordinates; adding the viewport's position gives grid
// coordinates, the same ones band events are mapped to.
static QPoint inGrid(const QWidget* viewport, const QMouseEvent* e)
{
    return e->position().toPoint() + viewport->pos();
}

void FlexGrid::mousePressEvent(QMouseEvent* e) { pressAt(e, inGrid(viewport(), e)); }
void FlexGrid::mouseMoveEvent(QMouseEvent* e) { moveAt(e, inGrid(viewport(), e)); }
void FlexGrid::mouseReleaseEvent(QMouseEvent* e) { releaseAt(e, inGrid(viewport(), e)); }
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) { doubleClickAt(e, inGrid(viewport(), e)); }

// Focus is taken first so that keys reach the grid after a click. Only the left button selects and
// starts a drag-selection, but every button raises MouseDown.
void FlexGrid::pressAt(QMouseEvent* e, const QPoint& wp)
{
    setFocus(Qt::MouseFocusReason);
    trackMouse(wp);
    if (e->button() == Qt::LeftButton) {
        selectAt(m_mouseRow, m_mouseCol, e->modifiers() & Qt::ShiftModifier);
        m_selecting = true;
    }
    emit MouseDown(VbButton(e->button()), VbShift(e->modifiers()), PixelsToTwips(wp.x()), PixelsToTwips(wp.y()));
}

void FlexGrid::moveAt(QMouseEvent* e, const QPoint& wp)
{
    trackMouse(wp);
    const double x = PixelsToTwips(wp.x()), y = PixelsToTwips(wp.y());
    if (m_dragging) {
        emit DragOver(this, x, y, 2);
        return;
    }
    // Drag-selection extends only over body cells, so moving onto a heading does not select whole
    // columns or rows.
    if (m_selecting && (e->buttons() & Qt::LeftButton) && m_mouseRow >= m_fixedRows && m_mouseCol >= m_fixedCols)
        selectAt(m_mouseRow, m_mouseCol, true);
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), x, y);
}

// A drag ends on release and raises DragDrop only inside the grid's rectangle. Click follows a
// left-button MouseUp except for the release that ends a double click, so a double click gives one
// Click, not two.
void FlexGrid::releaseAt(QMouseEvent* e, const QPoint& wp)
{
    trackMouse(wp);
    const double x = PixelsToTwips(wp.x()), y = PixelsToTwips(wp.y());
    m_selecting = false;
    if (m_dragging) {
        m_dragging = false;
        applyCursor();
        if (rect().contains(wp))
            emit DragDrop(this, x, y);
        return;
    }
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), x, y);
    if (e->button() == Qt::LeftButton && !m_afterDouble)
        emit Click();
    m_afterDouble = false;
}

void FlexGrid::doubleClickAt(QMouseEvent* e, const QPoint& wp)
{
    trackMouse(wp);
    if (e->button() == Qt::LeftButton) {
        m_afterDouble = true;
        emit DblClick();
    }
}

// KeyDown is raised for every key, even in an empty grid. The arrows, page keys, Home and End then
// move the current cell, or with Shift the selection end. The result is clamped to the body, so Up
// from the first body row stays where it is.
void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    emit KeyDown(VbKeyCode(e), VbShift(e->modifiers()));
    if (m_rows == 0 || m_cols == 0)
        return;
    int row = m_rowSel, col = m_colSel;
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    if (!extend)
        row = m_row, col = m_col;
    // A page is the number of default-height rows that fit in the viewport, at least 1: a
    // 200-pixel viewport with 20-pixel rows pages by 10.
    const int pageRows = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
    switch (e->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= pageRows; break;
    case Qt::Key_PageDown: row += pageRows; break;
    case Qt::Key_Home: col = m_fixedCols; break;
    case Qt::Key_End: col = m_cols - 1; break;
    default: return;
    }
    row = std::clamp(row, std::min(m_fixedRows, m_rows - 1), m_rows - 1);
    col = std::clamp(col, std::min(m_fixedCols, m_cols - 1), m_cols - 1);
    selectAt(row, col, extend);
    // The cell moved to, whether the current cell or the selection end, is scrolled into view.
    scrollTo(m_model->index(row, col));
}
