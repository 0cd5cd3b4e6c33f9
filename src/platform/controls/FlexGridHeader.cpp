// Fixed rows and columns of FlexGrid, painted in the table's header bands.
#include "platform/controls/FlexGridHeader.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridDelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

FlexGridHeader::FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid)
    : QHeaderView(orientation, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(1);
}

QSize FlexGridHeader::sizeHint() const
{
    if (orientation() == Qt::Horizontal)
        return QSize(length(), m_grid->FixedBandHeight());
    return QSize(m_grid->FixedBandWidth(), length());
}

void FlexGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (orientation() == Qt::Horizontal) {
        int y = 0;
        for (int r = 0; r < m_grid->FixedRows() && r < m_grid->Rows(); ++r) {
            const int h = m_grid->FixedRowPixels(r);
            if (h > 0)
                FlexGridDelegate::PaintCell(painter, m_grid, QRect(rect.x(), y, rect.width(), h), r, logicalIndex);
            y += h;
        }
    } else {
        int x = 0;
        for (int c = 0; c < m_grid->FixedCols() && c < m_grid->Cols(); ++c) {
            const int w = m_grid->FixedColPixels(c);
            if (w > 0)
                FlexGridDelegate::PaintCell(painter, m_grid, QRect(x, rect.y(), w, rect.height()), logicalIndex, c);
            x += w;
        }
    }
}

bool FlexGridHeader::viewportEvent(QEvent* e)
{
    // A heading shown cut gives its whole text as tool tip.
    if (e->type() != QEvent::ToolTip || orientation() != Qt::Horizontal)
        return QHeaderView::viewportEvent(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const int col = logicalIndexAt(help->pos().x());
    int y = 0;
    QString whole;
    for (int r = 0; r < m_grid->FixedRows() && r < m_grid->Rows() && col >= 0; ++r) {
        const int h = m_grid->FixedRowPixels(r);
        if (help->pos().y() >= y && help->pos().y() < y + h) {
            whole = FlexGridDelegate::CutHeading(m_grid, r, col, sectionSize(col));
            break;
        }
        y += h;
    }
    if (whole.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), whole, this);
    return true;
}
