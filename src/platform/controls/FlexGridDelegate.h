// Paints FlexGrid cells from the grid's store: colours, fonts, 3D text, pictures, grid lines,
// the fixed cells' raised look and the selection.
#pragma once

#include <QStyledItemDelegate>

class FlexGrid;

class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid* grid);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Paints cell (row, col) of the grid into rect: the one painting of body and fixed cells.
    static void PaintCell(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col);
    // Qt alignment flags of an alignment code 0..9 for a given text (9 puts numbers right).
    static Qt::Alignment AlignmentOf(int code, const QString& text);
    // The whole text of fixed cell (row, col) when a cell width pixels wide shows it cut,
    // else "".
    static QString CutHeading(const FlexGrid* grid, int row, int col, int width);

private:
    static void DrawCellText(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col,
                             const QColor& fore);
    static void DrawRunOnText(QPainter* p, const FlexGrid* grid, const QRect& rect, int row, int col);

    FlexGrid* m_grid;
};
