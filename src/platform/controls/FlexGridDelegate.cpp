// Cell painting of FlexGrid.
#include "platform/controls/FlexGridDelegate.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/VbColor.h"

#include <QPainter>
#include <QRegularExpression>

FlexGridDelegate::FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

static bool looksNumeric(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+$(]*\\s*[0-9.,]+\\s*[%)]?\\s*$"));
    return !text.isEmpty() && re.match(text).hasMatch();
}

Qt::Alignment FlexGridDelegate::AlignmentOf(int code, const QString& text)
{
    switch (code) {
    case 0: return Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignLeft | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return Qt::AlignRight | Qt::AlignTop;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 8: return Qt::AlignRight | Qt::AlignBottom;
    default: return (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// Picture alignment codes: 0..8 as for text, 9 stretch, 10 tile.
static void drawPicture(QPainter* p, const QRect& r, const QPixmap& pic, int code)
{
    if (pic.isNull())
        return;
    if (code == 9) {
        p->drawPixmap(r, pic);
        return;
    }
    if (code == 10) {
        p->drawTiledPixmap(r, pic);
        return;
    }
    const QSize s = pic.size() / pic.devicePixelRatio();
    const Qt::Alignment a = FlexGridDelegate::AlignmentOf(code < 0 || code > 8 ? 1 : code, {});
    int x = r.left() + 1, y = r.top() + (r.height() - s.height()) / 2;
    if (a & Qt::AlignHCenter) x = r.left() + (r.width() - s.width()) / 2;
    if (a & Qt::AlignRight) x = r.right() - s.width();
    if (a & Qt::AlignTop) y = r.top() + 1;
    if (a & Qt::AlignBottom) y = r.bottom() - s.height();
    p->save();
    p->setClipRect(r);
    p->drawPixmap(x, y, pic);
    p->restore();
}

static void drawLines(QPainter* p, const QRect& r, int style, const QPalette& pal)
{
    if (style == 0)
        return;
    if (style == 1) {
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        return;
    }
    // 2 inset, 3 raised: light and dark edges.
    const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Mid);
    const QColor tl = style == 2 ? dark : light, br = style == 2 ? light : dark;
    p->setPen(tl);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(br);
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
}

void FlexGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintCell(p, m_grid, option.rect, index.row(), index.column());
}

void FlexGridDelegate::PaintCell(QPainter* p, const FlexGrid* grid, const QRect& r, int row, int col)
{
    if (row < 0 || col < 0 || row >= grid->Rows() || col >= grid->Cols())
        return;
    const FlexCell& cell = grid->CellAt(row, col);
    const bool fixed = grid->IsFixed(row, col);
    const QPalette& pal = grid->palette();

    const int top = std::min(grid->m_row, grid->m_rowSel), bottom = std::max(grid->m_row, grid->m_rowSel);
    const int left = std::min(grid->m_col, grid->m_colSel), right = std::max(grid->m_col, grid->m_colSel);
    const bool current = row == grid->m_row && col == grid->m_col;
    const bool inBlock = row >= top && row <= bottom && col >= left && col <= right;
    const bool highlighted = !fixed && inBlock && !current && (top != bottom || left != right);

    QColor back = cell.backColor ? VbColorToQColor(cell.backColor)
                  : fixed        ? VbColorToQColor(vbButtonFace)
                                 : VbColorToQColor(grid->m_backColor);
    QColor fore = cell.foreColor ? VbColorToQColor(cell.foreColor)
                  : fixed        ? VbColorToQColor(vbWindowText)
                                 : VbColorToQColor(grid->m_foreColor);
    if (highlighted) {
        back = VbColorToQColor(vbHighlight);
        fore = VbColorToQColor(vbHighlightText);
    }
    p->save();
    p->setClipRect(r);
    p->fillRect(r, back);
    if (!cell.picture.isNull())
        drawPicture(p, r, cell.picture.pixmap(), cell.pictureAlignment);

    if (!cell.text.isEmpty()) {
        // Most cells draw in the grid's own font, which the painter of its parts already
        // holds: a font is made only for a cell that changes it.
        if (cell.bold || cell.underline || cell.fontWidth > 0 || p->font() != grid->font()) {
            QFont f = grid->font();
            f.setBold(cell.bold);
            f.setUnderline(cell.underline);
            if (cell.fontWidth > 0) {
                const QFontMetricsF fm(f);
                const double natural = fm.averageCharWidth() * 72.0 / 96.0;
                if (natural > 0)
                    f.setStretch(std::clamp(int(100.0 * cell.fontWidth / natural), 50, 200));
            }
            p->setFont(f);
        }
        const int code = cell.alignment >= 0 ? cell.alignment : grid->ColAlignment(col);
        QString text = cell.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QChar('\r'), QChar('\n'));
        const QRect tr = r.adjusted(3, 1, -3, -1);
        // One line cut at the cell's right edge; a text with line breaks shows its lines
        // from the top, each wrapped at the cell's width.
        int flags = int(AlignmentOf(code, cell.text)) | Qt::TextSingleLine;
        if (text.contains(QChar('\n')))
            flags = int((AlignmentOf(code, cell.text) & Qt::AlignHorizontal_Mask) | Qt::AlignTop) | Qt::TextWordWrap;
        if (cell.textStyle != 0) {
            // Raised text has its light edge below-right, inset text above-left.
            const bool raised = cell.textStyle == 1 || cell.textStyle == 3;
            const bool light = cell.textStyle >= 3;
            p->setPen(light ? QColor(Qt::white) : pal.color(QPalette::Mid));
            p->drawText(tr.translated(raised ? 1 : -1, raised ? 1 : -1), flags, text);
        }
        p->setPen(fore);
        p->drawText(tr, flags, text);
    }

    drawLines(p, r, fixed ? 3 : grid->m_gridLines, pal);
    if (current && !fixed && grid->hasFocus()) {
        p->setPen(QPen(fore, 1, Qt::DotLine));
        p->drawRect(r.adjusted(1, 1, -2, -2));
    }
    p->restore();
}
