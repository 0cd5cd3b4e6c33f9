// Cell painting of FlexGrid.
#include "platform/controls/FlexGridDelegate.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/VbColor.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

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

namespace {
// Headings and numbers shrink to this share of the grid's type before they are cut.
constexpr double SmallestType = 0.75;

int ColumnPixels(const FlexGrid* grid, int col)
{
    if (grid->isColumnHidden(col))
        return 0;
    return col < grid->FixedCols() ? grid->FixedColPixels(col) : grid->columnWidth(col);
}

QFont CellFont(const FlexGrid* grid, const FlexCell& cell)
{
    QFont f = grid->font();
    f.setBold(cell.bold);
    f.setUnderline(cell.underline);
    if (cell.fontWidth > 0) {
        const QFontMetricsF fm(f);
        const double natural = fm.averageCharWidth() * 72.0 / 96.0;
        if (natural > 0)
            f.setStretch(std::clamp(int(100.0 * cell.fontWidth / natural), 50, 200));
    }
    return f;
}

QString OneLine(const FlexCell& cell)
{
    QString text = cell.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// The marks a figure is written with besides its digits.
const QString FigureMarks = QStringLiteral(" .,-+$()%/\u00A0");

bool IsFigureChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || FigureMarks.contains(c);
}

// The widest Latin-1 character of a font and the widest character of figures, kept for the
// few fonts a grid paints in: a text of n characters no wider than the cell fits it without
// being measured, so a paint measures only the texts that come near their cell's width.
struct Widest
{
    int any = 0;
    int figure = 0;
};

Widest WidestOf(const QFont& f)
{
    struct Known
    {
        QFont font;
        Widest widest;
    };
    // Never freed: fonts must not outlive the application at exit.
    static auto* known = new QList<Known>;
    for (const Known& k : *known)
        if (k.font == f)
            return k.widest;
    const QFontMetrics fm(f);
    Widest widest;
    for (ushort c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0)
            continue;
        const int w = fm.horizontalAdvance(QChar(c));
        widest.any = std::max(widest.any, w);
        if (IsFigureChar(QChar(c)))
            widest.figure = std::max(widest.figure, w);
    }
    if (known->size() >= 16)
        known->removeFirst();
    known->append({f, widest});
    return widest;
}

bool SurelyFits(const QFont& f, const QString& text, int width)
{
    const Widest widest = WidestOf(f);
    if (qsizetype(width) < text.size() * qsizetype(widest.figure))
        return false;
    bool figure = true;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        figure = figure && IsFigureChar(c);
    }
    return figure || qsizetype(width) >= text.size() * qsizetype(widest.any);
}

bool Fits(const QFont& f, const QString& text, int width)
{
    return SurelyFits(f, text, width) || QFontMetrics(f).horizontalAdvance(text) <= width;
}

// A figure: digits with only the signs, separators and marks of amounts, fractions and dates.
bool ReadsAsNumber(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (!IsFigureChar(c))
            return false;
        digit = digit || !FigureMarks.contains(c);
    }
    return digit;
}

// Sets f smaller, a quarter point (or a pixel) at a time and down to SmallestType of its
// size, until text fits width.
void ShrinkToFit(QFont& f, const QString& text, int width)
{
    if (f.pointSizeF() > 0) {
        const double full = f.pointSizeF();
        while (QFontMetrics(f).horizontalAdvance(text) > width && f.pointSizeF() - 0.25 >= full * SmallestType)
            f.setPointSizeF(f.pointSizeF() - 0.25);
    } else if (f.pixelSize() > 0) {
        const int full = f.pixelSize();
        while (QFontMetrics(f).horizontalAdvance(text) > width && f.pixelSize() - 1 >= full * SmallestType)
            f.setPixelSize(f.pixelSize() - 1);
    }
}
} // namespace

FlexGridDelegate::Line FlexGridDelegate::FitLine(const QString& text, const QFont& font, int width, bool heading)
{
    Line line{text, font, false};
    if (text.isEmpty() || Fits(font, text, width))
        return line;
    const bool number = ReadsAsNumber(text);
    if (heading || number) {
        ShrinkToFit(line.font, text, width);
        if (QFontMetrics(line.font).horizontalAdvance(text) <= width)
            return line;
    }
    line.cut = true;
    if (number) {
        // Any part of a figure reads as another figure: the ellipsis, in the cell's own type,
        // stands for all of it.
        line.font = font;
        const QString ellipsis(QChar(0x2026));
        line.text = QFontMetrics(font).horizontalAdvance(ellipsis) <= width ? ellipsis : QString();
        return line;
    }
    line.text = QFontMetrics(line.font).elidedText(text, Qt::ElideRight, width);
    return line;
}

namespace {
// A bold line on the body, a sheet's title, runs on over the empty cells to its right
// instead of being cut at its own cell's edge.
bool RunsOn(const FlexGrid* grid, int row, int col)
{
    const FlexCell& cell = grid->CellAt(row, col);
    if (!cell.bold || grid->IsFixed(row, col) || cell.text.contains(QChar('\n')) || cell.text.contains(QChar('\r')))
        return false;
    const int code = cell.alignment >= 0 ? cell.alignment : grid->ColAlignment(col);
    return FlexGridDelegate::AlignmentOf(code, cell.text) & Qt::AlignLeft;
}

int RunOnRoom(const FlexGrid* grid, int row, int col)
{
    int room = 0;
    for (int c = col + 1; c < grid->Cols() && grid->CellAt(row, c).text.isEmpty(); ++c)
        room += ColumnPixels(grid, c);
    return room;
}
} // namespace

int FlexGridDelegate::TextRoom(const FlexGrid* grid, int row, int col, int width)
{
    // Text is set 3 pixels in from each edge, yet a text up to 2 pixels wider than that still
    // shows whole: it takes the padding it needs and ends a pixel short of the grid lines.
    const int room = width - 4;
    return RunsOn(grid, row, col) ? room + RunOnRoom(grid, row, col) : room;
}

namespace {
// Where one line of text width pixels wide is drawn. A line that fits is set by its alignment
// inside the padded rect; one up to the room's width (a pixel of padding wider on each side)
// takes the padding it needs on the side away from its alignment, and no more than the room.
// The line is drawn unclipped into the rect: clipping it to the padded rect would cut off a
// minus, a digit's stem or a closing bracket and show another value.
QRect LineRect(const QRect& padded, int room, int width, Qt::Alignment alignment)
{
    if (width <= padded.width())
        return padded;
    const int first = padded.left() - 1, last = first + room - 1; // the room's columns
    int left = padded.left();
    if (alignment & Qt::AlignRight)
        left = padded.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter)
        left = padded.left() + (padded.width() - width) / 2;
    left = std::clamp(left, first, std::max(first, last + 1 - width));
    return QRect(left, padded.top(), width, padded.height());
}
} // namespace

void FlexGridDelegate::DrawCellText(QPainter* p, const FlexGrid* grid, const QRect& r, int row, int col,
                                    const QColor& fore)
{
    const FlexCell& cell = grid->CellAt(row, col);
    // Most cells draw in the grid's own font: a font is made only for a cell that changes it.
    const bool plain = !cell.bold && !cell.underline && cell.fontWidth <= 0;
    QFont f = plain ? grid->font() : CellFont(grid, cell);
    const int code = cell.alignment >= 0 ? cell.alignment : grid->ColAlignment(col);
    QString text = OneLine(cell);
    QRect tr = r.adjusted(3, 1, -3, -1);
    // One line, with an ellipsis where it is cut; a text with line breaks shows its lines
    // from the top, each wrapped at the cell's width.
    int flags = int(AlignmentOf(code, cell.text)) | Qt::TextSingleLine;
    if (text.contains(QChar('\n'))) {
        flags = int((AlignmentOf(code, cell.text) & Qt::AlignHorizontal_Mask) | Qt::AlignTop) | Qt::TextWordWrap;
    } else {
        const bool heading = grid->IsFixed(row, col);
        const int room = TextRoom(grid, row, col, r.width());
        tr.setWidth(room - 2);
        Line line = FitLine(text, f, room, heading);
        text = std::move(line.text);
        f = std::move(line.font);
        // A cut heading shows its start from the left edge (the tool tip has it all).
        if (line.cut && heading)
            flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
        if (!SurelyFits(f, text, tr.width()))
            tr = LineRect(tr, room, QFontMetrics(f).horizontalAdvance(text), Qt::Alignment(flags));
        flags |= Qt::TextDontClip;
    }
    if (p->font() != f)
        p->setFont(f);
    if (cell.textStyle != 0) {
        // Raised text has its light edge below-right, inset text above-left.
        const bool raised = cell.textStyle == 1 || cell.textStyle == 3;
        const bool light = cell.textStyle >= 3;
        p->setPen(light ? QColor(Qt::white) : grid->palette().color(QPalette::Mid));
        p->drawText(tr.translated(raised ? 1 : -1, raised ? 1 : -1), flags, text);
    }
    p->setPen(fore);
    p->drawText(tr, flags, text);
}

void FlexGridDelegate::DrawRunOnText(QPainter* p, const FlexGrid* grid, const QRect& r, int row, int col)
{
    // The part of a title from a cell to the left that runs on into this empty one.
    int offset = 0;
    for (int c = col - 1; c >= 0 && !grid->IsFixed(row, c); --c) {
        if (grid->CellAt(row, c).text.isEmpty()) {
            offset += ColumnPixels(grid, c);
            continue;
        }
        if (!RunsOn(grid, row, c))
            return;
        const int w = ColumnPixels(grid, c);
        const FlexCell& cell = grid->CellAt(row, c);
        if (QFontMetrics(CellFont(grid, cell)).horizontalAdvance(cell.text) <= w - 4)
            return; // it fits its own cell
        const QColor fore = VbColorToQColor(cell.foreColor ? cell.foreColor : grid->m_foreColor);
        DrawCellText(p, grid, QRect(r.left() - offset - w, r.top(), w, r.height()), row, c, fore);
        return;
    }
}

QString FlexGridDelegate::CutText(const FlexGrid* grid, int row, int col, int width)
{
    if (row < 0 || col < 0 || row >= grid->Rows() || col >= grid->Cols())
        return QString();
    const FlexCell& cell = grid->CellAt(row, col);
    const QString text = OneLine(cell);
    if (text.isEmpty() || text.contains(QChar('\n')))
        return QString();
    const Line line = FitLine(text, CellFont(grid, cell), TextRoom(grid, row, col, width), grid->IsFixed(row, col));
    return line.cut ? text : QString();
}

void FlexGridDelegate::ShowWholeText(const QHelpEvent* e, QWidget* over, const QString& whole)
{
    // Cell texts come from downloaded pages: shown as plain text, never read as markup.
    const QString shown = Qt::mightBeRichText(whole)
                              ? QStringLiteral("<qt>") + whole.toHtmlEscaped() + QStringLiteral("</qt>")
                              : whole;
    QToolTip::showText(e->globalPos(), shown, over);
}

bool FlexGridDelegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (e->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(e, view, option, index);
    const QString whole = CutText(m_grid, index.row(), index.column(), option.rect.width());
    if (whole.isEmpty()) {
        // Not cut: the grid's own tool tip, if it has one.
        QToolTip::hideText();
        e->ignore();
        return false;
    }
    ShowWholeText(e, view->viewport(), whole);
    return true;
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

    if (!cell.text.isEmpty())
        DrawCellText(p, grid, r, row, col, fore);
    else if (!fixed)
        DrawRunOnText(p, grid, r, row, col);

    drawLines(p, r, fixed ? 3 : grid->m_gridLines, pal);
    if (current && !fixed && grid->hasFocus()) {
        p->setPen(QPen(fore, 1, Qt::DotLine));
        p->drawRect(r.adjusted(1, 1, -2, -2));
    }
    p->restore();
}
