// The frozen band of FlexGrid's fixed rows (along the top) or fixed columns (down the left):
// a header view that paints the fixed cells of each column or row with the grid's own cell
// painting, and stays in place while the cells scroll.
#pragma once

#include <QHeaderView>

class FlexGrid;

class FlexGridHeader : public QHeaderView
{
public:
    FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* e) override;

private:
    FlexGrid* m_grid;
};
