// FlexGrid: the program's data grid (FG and the small grids) on QTableView with a cell
// store of our own that tests read without painting. Members keep the names the program uses.
//
// Behaviour of the grid where callers rely on the control's own rules:
// - Measures: Width/Height/Left/Top, RowHeight, ColWidth, ColPos, RowPos and the mouse
//   coordinates of the events are twips (15 a pixel). A RowHeight or ColWidth of 0 hides the
//   row or column; its cells keep their text and can be read and written as usual.
// - Any row or column index outside 0..Rows-1 / 0..Cols-1 raises run-time error 381.
// - Row and Col pick the current cell; setting either one also sets RowSel/ColSel to it.
//   The Cell* properties read and write the current cell only (the control's single-cell
//   fill style), whatever block is selected.
// - Colours are blue-green-red values; a cell colour of 0 means "the grid's standard colour"
//   (back colour of the grid for normal cells, button face for fixed cells, window text for
//   the fore colour). System colours (&H80000005 ...) are accepted everywhere.
// - Alignment codes 0..9: 0 left top, 1 left centre, 2 left bottom, 3 centre top, 4 centre,
//   5 centre bottom, 6 right top, 7 right centre, 8 right bottom, 9 general (text left,
//   numbers right, centred vertically). A cell follows its column's ColAlignment until
//   CellAlignment is set for it. New columns start at 9.
// - Sort sorts whole rows (texts, cell formats, pictures and row heights move with them).
//   The rows sorted are Row..RowSel; when Row = RowSel every non-fixed row is sorted. The key
//   columns are Col..ColSel, compared left to right. 1 and 2 are the generic orders: two
//   texts that both read as numbers compare as numbers, a number sorts before a text (an
//   empty cell counts as a text), texts compare without regard to case; 3/4 numeric (a text
//   counts as 0), 5/6 text ignoring case, 7/8 text with case; 9 (custom) does nothing.
//   Odd codes ascend, even codes descend; equal rows keep their order.
// - ColPosition(c) = n moves column c, with its texts, formats, width and alignment, to
//   place n; the columns between shift by one place towards c's old place.
// - Clip reads the selected block as text: cells separated by TAB, rows by CR (no CR after
//   the last row). Writing Clip pastes such a text into the block from its top-left cell;
//   parts beyond the block are dropped.
// - Clear empties every cell's text, picture and format; Rows, Cols, FixedRows, FixedCols,
//   widths, heights and ColAlignment stay.
// - AddItem appends a row (or inserts it before index) whose cells are the TAB-separated
//   parts of the text; parts beyond the last column are dropped. A row made of cell texts
//   that may hold a tab of their own is joined with FlexGridRow (FlexGridRow.h).
// - Redraw False (or a WindowUpdateLock over the grid) stops painting and holds the view back:
//   rows, texts, heights, widths and alignments go to the grid's own store only, and the
//   view hears of them once, when drawing comes back (one removal and one insertion of the
//   rows and columns that changed, the sizes pushed in one go, one update of the cells).
// - A grid made ModelOnly has no view at all: the store alone, for filling without drawing.
// - Fixed rows stay at the top and fixed columns at the left while the other cells scroll;
//   TopRow and LeftCol name the first scrolled row and column shown.
// - A click on a fixed row (column header) selects that whole column below the fixed rows;
//   a click on a fixed column selects the whole row; a click on a normal cell makes it current
//   and dragging extends RowSel/ColSel.
// - MousePointer 99 shows MouseIcon; 0 the standard arrow; other codes the matching cursor.
// - Drag(1) begins a manual drag: while the pointer moves the grid raises DragOver instead of
//   MouseMove, and releasing the button over the grid raises DragDrop (and MouseUp is not
//   raised). Drag(0) cancels it. DragIcon is the pointer shown meanwhile.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>
#include <memory>

class FlexGridModel;
class FlexGridDelegate;

// A cell's picture: most cells have none, and an empty one costs nothing to make or drop.
class FlexPicture
{
public:
    FlexPicture() = default;
    FlexPicture(const QPixmap& picture) // NOLINT: a pixmap is assigned as a cell's picture
        : m_pixmap(picture.isNull() ? nullptr : std::make_shared<const QPixmap>(picture)) {}
    bool isNull() const { return !m_pixmap; }
    QPixmap pixmap() const { return m_pixmap ? *m_pixmap : QPixmap(); }
    QImage toImage() const { return m_pixmap ? m_pixmap->toImage() : QImage(); }

private:
    std::shared_ptr<const QPixmap> m_pixmap;
};

// One cell's text and look; the grid keeps these in its store.
struct FlexCell
{
    QString text;
    quint32 foreColor = 0;     // 0: standard
    quint32 backColor = 0;     // 0: standard
    qint8 alignment = -1;      // -1: follow the column
    bool bold = false;
    bool underline = false;
    qint8 textStyle = 0;       // 0 flat, 1 raised, 2 inset, 3 raised light, 4 inset light
    float fontWidth = 0;       // 0: the font's own width (points otherwise)
    qint8 pictureAlignment = 1;
    FlexPicture picture;
};

class FlexGrid : public QTableView
{
    Q_OBJECT
public:
    // ModelOnly: the cell store without a view (nothing is ever drawn); the members work as
    // usual, except those that read the view's pixels (RowPos, ColPos, the mouse).
    enum ViewMode { WithView, ModelOnly };
    explicit FlexGrid(QWidget* parent = nullptr, ViewMode mode = WithView);
    ~FlexGrid() override;
    bool IsModelOnly() const { return m_modelOnly; }
    // Held while a window lock covers the grid (see WindowUpdateLock); nested holds count.
    void HoldView(bool hold);

    // ---- Size of the grid ----
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    // ---- Texts ----
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const;
    void setText(const QString& text);
    // Flat index: row = index / Cols, column = index mod Cols.
    QString TextArray(int index) const;
    void setTextArray(int index, const QString& text);
    // The selected block, cells joined by TAB and rows by rowEnd (the grid's own CR unless
    // asked otherwise); `cell`, when given, turns each cell's text into what is written.
    using ClipCell = std::function<QString(const QString&)>;
    QString Clip(QChar rowEnd = QChar('\r'), const ClipCell& cell = {}) const;
    void setClip(const QString& text);

    // ---- Current cell, selection, scrolling ----
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    // Cell under the pointer at the last mouse event (-1 outside the cells).
    int MouseRow() const;
    int MouseCol() const;

    // ---- Placement of the control, twips ----
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    void Move(int left, int top, int width, int height);

    // ---- Rows and columns ----
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColWidth(int col) const;
    // Setting a width by hand also ends SetColumnShares.
    void setColWidth(int col, int twips);
    // Gives the columns these per cent of the grid's width now and after every resize; a
    // column with a share is never narrower than its widest text, so nothing in it is cut.
    // Any later setColWidth ends it.
    void SetColumnShares(const QVector<double>& percent);
    // A value the program keeps with a row; it moves with the row when the grid sorts.
    QString RowData(int row) const;
    void setRowData(int row, const QString& data);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);
    // Distance in twips from the grid's left (top) edge to the column's left (row's top) edge.
    int ColPos(int col) const;
    int RowPos(int row) const;
    // Moves column col to place position (see the header comment).
    void setColPosition(int col, int position);

    // ---- Current cell's look ----
    int CellAlignment() const;
    void setCellAlignment(int code);
    quint32 CellForeColor() const;
    void setCellForeColor(quint32 color);
    quint32 CellBackColor() const;
    void setCellBackColor(quint32 color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontUnderline() const;
    void setCellFontUnderline(bool underline);
    float CellFontWidth() const;
    void setCellFontWidth(float points);
    int CellTextStyle() const;
    void setCellTextStyle(int style);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture);
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int code);

    // ---- Whole grid ----
    quint32 BackColor() const;
    void setBackColor(quint32 color);
    quint32 ForeColor() const;
    void setForeColor(quint32 color);
    // 0 none, 1 flat, 2 inset, 3 raised.
    int GridLines() const;
    void setGridLines(int style);
    bool Redraw() const;
    void setRedraw(bool on);
    // Sorts by the codes in the header comment; 0 does nothing.
    void setSort(int order);
    int MousePointer() const;
    void setMousePointer(int pointer);
    QCursor MouseIcon() const;
    void setMouseIcon(const QCursor& icon);
    QCursor DragIcon() const;
    void setDragIcon(const QCursor& icon);
    QString Tag() const;
    void setTag(const QString& tag);

    // ---- Methods ----
    void Clear();
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    // 0 cancel, 1 begin a manual drag, 2 end it (drop where the pointer is).
    void Drag(int action = 1);
    bool Dragging() const;

    // ---- For painting and tests ----
    const FlexCell& CellAt(int row, int col) const;
    bool IsFixed(int row, int col) const;
    // Row/column under a point of the grid widget in pixels (fixed bands included), -1 outside.
    int RowAtPixel(int y) const;
    int ColAtPixel(int x) const;
    // The point of the grid widget at the centre of a cell (for tests and pointer placement).
    QPoint CellCenter(int row, int col) const;
    // Pixel sizes of the frozen bands and of one fixed row or column.
    int FixedBandHeight() const;
    int FixedBandWidth() const;
    int FixedRowPixels(int row) const;
    int FixedColPixels(int col) const;

signals:
    void Click();
    void DblClick();
    // Buttons 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4; x and y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int keyCode, int shift);
    // state 0 enter, 1 leave, 2 over; source is the grid that is dragging.
    void DragOver(QWidget* source, double x, double y, int state);
    void DragDrop(QWidget* source, double x, double y);
    // The current cell or the selection changed.
    void RowColChange();
    void SelChange();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyColumnShares();
    QVector<double> m_columnShares;
    friend class FlexGridModel;
    friend class FlexGridDelegate;
    friend class FlexGridHeader;

    FlexCell& cellRef(int row, int col);
    void checkRow(int row) const;
    void checkCol(int col) const;
    void cellChanged(int row, int col);
    void rangeChanged(int top, int left, int bottom, int right);
    // The selected block, Row..RowSel by Col..ColSel, whichever way it was selected.
    struct Block
    {
        int top, left, bottom, right;
    };
    Block selectedBlock() const;
    bool held() const { return m_modelOnly || !m_redraw || m_holds > 0; }
    void releaseView();
    void noteText(int row, const QString& text);
    void ensureCells();
    void sizeRow(int row);
    void sizeCol(int col);
    void applyRowSize(int row);
    int FittedRowPixels(int row, int pixels) const;
    void refitRows(int top, int bottom);
    void applyColSize(int col);
    void applyCursor();
    void trackMouse(const QPoint& widgetPos);
    void pressAt(QMouseEvent* e, const QPoint& widgetPos);
    void moveAt(QMouseEvent* e, const QPoint& widgetPos);
    void releaseAt(QMouseEvent* e, const QPoint& widgetPos);
    void doubleClickAt(QMouseEvent* e, const QPoint& widgetPos);
    void refreshFixed();
    void paintCorner(QWidget* corner);
    QWidget* cornerWidget() const;
    void selectAt(int row, int col, bool extend);
    // Emits RowColChange and SelChange for what differs from the old values, and repaints.
    // (Not QTableView's selectionChanged, which a helper of that name would hide.)
    void announceSelectionChange(int oldRow, int oldCol, int oldRowSel, int oldColSel);
    void sortRows(int order);

    FlexGridModel* m_model = nullptr;
    FlexGridDelegate* m_delegate = nullptr;

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QVector<FlexCell> m_cells;      // row-major, m_rows * m_cols; empty while m_cellsDropped
    bool m_cellsDropped = false;    // Clear dropped the store: every cell is empty
    QVector<int> m_rowHeight;       // twips, -1: default
    QVector<quint8> m_rowBreaks;    // 1: a text of the row broke lines (its height is fitted)
    bool m_anyBreaks = false;
    QVector<QString> m_rowData;     // RowData, one per row
    QVector<int> m_colWidth;        // twips, -1: default
    QVector<qint8> m_colAlignment;

    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_mouseRow = -1, m_mouseCol = -1;
    quint32 m_backColor = 0x80000005u;
    quint32 m_foreColor = 0x80000008u;
    int m_gridLines = 1;
    bool m_redraw = true;
    bool m_modelOnly = false;
    int m_holds = 0;                // window locks over the grid
    // What the view knows while it is held back: its row and column counts, the first row
    // and column whose place changed since, whether sizes need pushing, a scroll asked for.
    int m_viewRows = 0, m_viewCols = 0;
    int m_lowRows = 0, m_lowCols = 0;
    bool m_sizesDirty = false;
    int m_pendTopRow = -1, m_pendLeftCol = -1;
    bool m_pending = false;         // cell changes held back while the view is held
    int m_pendTop = 0, m_pendLeft = 0, m_pendBottom = -1, m_pendRight = -1;
    int m_mousePointer = 0;
    QCursor m_mouseIcon;
    QCursor m_dragIcon;
    QString m_tag;
    bool m_dragging = false;
    bool m_selecting = false;
    bool m_afterDouble = false;     // the release after a double click is no Click
    int m_defaultRowHeight = 240;   // twips
    int m_defaultColWidth = 960;    // twips
};
