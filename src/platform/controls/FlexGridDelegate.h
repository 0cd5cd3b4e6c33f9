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

private:
    FlexGrid* m_grid;
};
