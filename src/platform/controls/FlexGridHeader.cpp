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
    // The header only paints: it takes no clicks, no dragging of sections and no resizing by the
    // user.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // A section may be as narrow as one pixel, so a very narrow column or row still gets a section
    // of its own width.
    setMinimumSectionSize(1);
}

QSize FlexGridHeader::sizeHint() const
{
    // The band's depth is the sum of the fixed rows' heights (or the fixed columns' widths), and
    // its length spans every section.
    if (orientation() == Qt::Horizontal)
        return QSize(length(), m_grid->FixedBandHeight());
    return QSize(m_grid->FixedBandWidth(), length());
}

void FlexGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (orientation() == Qt::Horizontal) {
        // A column's section stacks one cell per fixed row from the header's top: with fixed rows
        // 20 and 18 pixels high, row 0 fills y 0..19 and row 1 fills y 20..37. The loop also stops
        // at Rows(), so a fixed count above the row count paints no rows that do not exist.
        int y = 0;
        for (int r = 0; r < m_grid->FixedRows() && r < m_grid->Rows(); ++r) {
            const int h = m_grid->FixedRowPixels(r);
            if (h > 0)
                FlexGridDelegate::PaintCell(painter, m_grid, QRect(rect.x(), y, rect.width(), h), r, logicalIndex);
            y += h;
        }
    } else {
        // A row's section puts one cell per fixed column side by side from the left edge.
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
    // A fixed cell shown cut gives its whole text as tool tip.
    if (e->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(e);
    // Tool tip events are delivered as QHelpEvent.
    auto* help = static_cast<QHelpEvent*>(e);
    const bool across = orientation() == Qt::Horizontal;
    // The section under the pointer names the column (or row); the position along the band finds
    // which fixed row (or column) it is in.
    const int section = logicalIndexAt(across ? help->pos().x() : help->pos().y());
    const int along = across ? help->pos().y() : help->pos().x();
    const int bands = across ? m_grid->FixedRows() : m_grid->FixedCols();
    const int count = across ? m_grid->Rows() : m_grid->Cols();
    int start = 0;
    QString whole;
    // The band sizes are added up until the pointer falls inside one. A pointer past the last
    // section gives -1, so the loop does not run.
    for (int i = 0; i < bands && i < count && section >= 0; ++i) {
        const int size = across ? m_grid->FixedRowPixels(i) : m_grid->FixedColPixels(i);
        if (along >= start && along < start + size) {
            whole = across ? FlexGridDelegate::CutText(m_grid, i, section, sectionSize(section))
                           : FlexGridDelegate::CutText(m_grid, section, i, size);
            break;
        }
        start += size;
    }
    // Returning true with nothing shown hides any earlier tip.
    if (whole.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    FlexGridDelegate::ShowWholeText(help, this, whole);
    return true;
}
