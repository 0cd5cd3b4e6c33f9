// Paints FlexGrid cells from the grid's store: colours, fonts, 3D text, pictures, grid lines,
// the fixed cells' raised look and the selection.
//
// A one-line text wider than its cell never shows a piece that reads as another value: a
// heading or a figure first takes a smaller type (down to three quarters of the grid's);
// still too wide, a text shows its start up to an ellipsis and a figure shows the ellipsis
// alone, since any part of "5,000,000" reads as another amount. A cut cell gives its whole
// text as tool tip. Texts with line breaks keep wrapping at the cell's width.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class FlexGrid;
class QHelpEvent;

class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid* grid);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // How one line of text is shown in width pixels: the text drawn, its font, and whether
    // it is cut.
    struct Line
    {
        QString text;
        QFont font;
        bool cut = false;
    };
    static Line FitLine(const QString& text, const QFont& font, int width, bool heading);

    // Paints cell (row, col) of the grid into rect: the one painting of body and fixed cells.
    static void PaintCell(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col);
    // Qt alignment flags of an alignment code 0..9 for a given text (9 puts numbers right).
    static Qt::Alignment AlignmentOf(int code, const QString& text);
    // The whole text of cell (row, col) when a cell width pixels wide shows it cut, else "".
    static QString CutText(const FlexGrid* grid, int row, int col, int width);
    // Shows a cut cell's whole text as tool tip, as plain text.
    static void ShowWholeText(const QHelpEvent* e, QWidget* over, const QString& whole);

private:
    // Pixels for the text of a cell width pixels wide (a title runs on over empty cells).
    static int TextRoom(const FlexGrid* grid, int row, int col, int width);
    static void DrawCellText(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col,
                             const QColor& fore);
    static void DrawRunOnText(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col);

    FlexGrid* m_grid;
};
