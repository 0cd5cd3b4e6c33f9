// NewsTicker: layout of the items, smooth scrolling and item clicks.
#include "platform/controls/NewsTicker.h"

#include "platform/controls/Twips.h"
#include "platform/controls/VbColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Gap drawn between two items, with a small bullet in the middle.
constexpr int ItemGap = 36;
} // namespace

NewsTicker::NewsTicker(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    // The ticker's own, so that its window's close stops the scrolling.
    m_timer.setParent(this);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(m_scrollDelay);
    connect(&m_timer, &QTimer::timeout, this, &NewsTicker::step);
}

void NewsTicker::setCaption(const QString& caption)
{
    m_caption = caption;
    // Items and widths are rebuilt before the offset is reset, so the new text starts at the right
    // edge. Hover and press numbers are cleared because they pointed at the old items.
    layoutItems();
    m_offset = 0;
    m_hoverItem = m_pressItem = 0;
    // The timer runs only while there are items, and one that is already running is left as it is.
    if (m_items.isEmpty())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
    update();
}

void NewsTicker::setItemDivider(const QString& divider)
{
    // An empty divider falls back to ";". Re-applying the caption splits it again at the new
    // divider and restarts it from the right edge.
    m_divider = divider.isEmpty() ? QStringLiteral(";") : divider;
    setCaption(m_caption);
}

void NewsTicker::layoutItems()
{
    m_items.clear();
    for (const QString& part : m_caption.split(m_divider)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            m_items << t;
    }
    m_itemX.clear();
    m_itemW.clear();
    QFont bold = font();
    const QFontMetrics fm(bold);
    // Each item's x is the sum of the widths and gaps before it. Items 50 and 30 pixels wide get x
    // 0 and 86, and m_textWidth ends at 152, the trailing gap included.
    int x = 0;
    for (const QString& item : m_items) {
        const int w = fm.horizontalAdvance(item);
        m_itemX << x;
        m_itemW << w;
        x += w + ItemGap;
    }
    m_textWidth = x;
}

int NewsTicker::cycleWidth() const
{
    // The text runs in from the right edge and leaves at the left before it starts again.
    return m_textWidth + width();
}

void NewsTicker::step()
{
    if (m_items.isEmpty() || !isVisible())
        return;
    // Moves one pixel per tick and wraps at the cycle width, with max(1, ...) keeping the modulo
    // off zero. With m_textWidth 152 and width 400, the offset runs 0 to 551 and then starts again
    // at 0.
    m_offset = (m_offset + 1) % std::max(1, cycleWidth());
    update();
}

void NewsTicker::setScrolling(bool on)
{
    if (on && !m_items.isEmpty())
        m_timer.start();
    else
        m_timer.stop();
}

void NewsTicker::setOffset(int pixels)
{
    // Negative offsets become 0, and larger ones wrap into the cycle.
    m_offset = std::max(0, pixels) % std::max(1, cycleWidth());
    update();
}

void NewsTicker::setScrollDelay(int ms)
{
    m_scrollDelay = std::max(1, ms);
    m_timer.setInterval(m_scrollDelay);
}

int NewsTicker::ItemAt(int x) const
{
    // Converts a widget x into a position within the item layout. Each item is hit from its start
    // to halfway through the gap after it, so with widths 50 and 30, item 1 covers rel 0 to 67 and
    // item 2 covers 86 to 133.
    const int start = width() - m_offset;
    const int rel = x - start;
    for (int i = 0; i < m_items.size(); ++i)
        if (rel >= m_itemX[i] && rel < m_itemX[i] + m_itemW[i] + ItemGap / 2)
            return i + 1;
    return 0;
}

int NewsTicker::Top() const { return TwipsTop(this); }
void NewsTicker::setTop(int twips) { SetTwipsTop(this, twips); }
int NewsTicker::Left() const { return TwipsLeft(this); }
int NewsTicker::Width() const { return TwipsWidth(this); }
int NewsTicker::Height() const { return TwipsHeight(this); }
void NewsTicker::setHeight(int twips) { SetTwipsHeight(this, twips); }

void NewsTicker::setBackColor(quint32 c) { m_backColor = c; update(); }
void NewsTicker::setForeColor(quint32 c) { m_foreColor = c; update(); }
void NewsTicker::setClickColor(quint32 c) { m_clickColor = c; update(); }
void NewsTicker::setHighlightColor(quint32 c) { m_highlightColor = c; update(); }

QSize NewsTicker::sizeHint() const
{
    // The hint is at least 390 twips high, and tall enough for one line of text with 6 pixels to
    // spare.
    return QSize(400, std::max(TwipsToPixels(390), fontMetrics().height() + 6));
}

void NewsTicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), VbColorToQColor(m_backColor));
    if (m_items.isEmpty())
        return;
    p.setFont(font());
    const QFontMetrics fm(font());
    // Centres the text vertically: a height of 26 with ascent 12 and descent 3 gives a baseline at
    // 17.
    const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
    const int start = width() - m_offset;
    for (int i = 0; i < m_items.size(); ++i) {
        const int x = start + m_itemX[i];
        // Items wholly off either side, their gap included, are skipped.
        if (x > width() || x + m_itemW[i] + ItemGap < 0)
            continue;
        QColor c = VbColorToQColor(m_foreColor);
        if (i + 1 == m_pressItem)
            c = VbColorToQColor(m_clickColor);
        else if (i + 1 == m_hoverItem)
            c = VbColorToQColor(m_highlightColor).lighter(160);
        p.setPen(c);
        p.drawText(x, baseline, m_items[i]);
        // A small diamond between items.
        const int cx = x + m_itemW[i] + ItemGap / 2, cy = height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(VbColorToQColor(m_foreColor).darker(130));
        const QPoint d[4] = {{cx, cy - 3}, {cx + 3, cy}, {cx, cy + 3}, {cx - 3, cy}};
        p.drawPolygon(d, 4);
    }
}

void NewsTicker::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // The pressed item is drawn in the click colour until the button is released.
        m_pressItem = ItemAt(int(e->position().x()));
        update();
    }
}

void NewsTicker::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int item = ItemAt(int(e->position().x()));
    // Click fires only when the release lands on the same non-zero item as the press, so dragging
    // off an item cancels it.
    const bool same = item != 0 && item == m_pressItem;
    m_pressItem = 0;
    update();
    if (same)
        emit Click(item);
}

void NewsTicker::mouseMoveEvent(QMouseEvent* e)
{
    const int item = ItemAt(int(e->position().x()));
    if (item != m_hoverItem) {
        m_hoverItem = item;
        update();
    }
}

void NewsTicker::leaveEvent(QEvent*)
{
    m_hoverItem = 0;
    update();
}

void NewsTicker::resizeEvent(QResizeEvent*)
{
    // Keeps the offset inside the new cycle width after a resize.
    m_offset = std::min(m_offset, std::max(0, cycleWidth() - 1));
}

void NewsTicker::changeEvent(QEvent* e)
{
    // Item widths depend on the font, so a font change measures the items again.
    if (e->type() == QEvent::FontChange)
        layoutItems();
    QWidget::changeEvent(e);
}
