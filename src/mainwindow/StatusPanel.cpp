// Status-bar label: centred while its text fits, else in a smaller type, and when even that
// is too narrow, its start with the end cut off.
#include "mainwindow/StatusPanel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {
// The smallest type a long text is shrunk to, as a share of the panel's own size; below it
// the text is cut instead, so it stays readable.
constexpr double SmallestType = 0.8;
// How many texts' fits a panel keeps before it starts again.
constexpr qsizetype KeptFits = 32;

// Centred while it fits, else from the left edge, as the label places its text.
int TextFlags(bool cut)
{
    return (cut ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

// Where the painter's text drawing in `r` starts the line: the top of its block, and the
// left edge, or the centre less half the line's advance. Not the left of the text's
// bounding rect: that also holds the overhang of the last glyph (a "y"'s tail, an italic's
// lean) where a face has one, and sits that much to the left of the glyphs when centred.
QPointF TextOrigin(const QFont& font, const QRect& r, bool cut, const QString& text)
{
    const qreal top = QFontMetricsF(font).boundingRect(QRectF(r), TextFlags(cut), text).top();
    if (cut || text.isEmpty())
        return {qreal(r.left()), top};
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal advance = line.isValid() ? line.horizontalAdvance() : 0;
    return {r.left() + (r.width() - advance) / 2, top};
}
} // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

void StatusPanel::SetDesignTip(const QString& tip)
{
    m_designTip = tip;
    UpdateTip();
}

void StatusPanel::SetStatusText(const QString& text)
{
    // The same text again changes neither what is drawn nor its tip.
    if (text == this->text())
        return;
    setText(text);
    UpdateTip();
}

void StatusPanel::UpdateTip()
{
    const QString tip = IsCut() ? text() : m_designTip;
    if (tip != toolTip())
        setToolTip(tip);
}

QRect StatusPanel::TextRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

int StatusPanel::Room() const
{
    return TextRect().width();
}

StatusPanel::Fit StatusPanel::Fitted() const
{
    const QRect r = TextRect();
    const int room = r.width();
    const QString text = this->text();
    if (m_fitsRect != r || m_fitsFont != font()) {
        m_fits.clear();
        m_fitsRect = r;
        m_fitsFont = font();
    }
    if (auto known = m_fits.constFind(text); known != m_fits.cend())
        return *known;
    // The texts a panel takes turns with are few; any number of other texts still keeps it small.
    if (m_fits.size() >= KeptFits)
        m_fits.clear();
    Fit fit;
    fit.font = m_fitsFont;
    fit.whole = QFontMetrics(fit.font).horizontalAdvance(text) <= room;
    const double full = fit.font.pointSizeF();
    if (!fit.whole && full > 0) {
        bool fits = false;
        for (double size = full - 0.25; size >= full * SmallestType && !fits; size -= 0.25) {
            fit.font.setPointSizeF(size);
            fits = QFontMetrics(fit.font).horizontalAdvance(text) <= room;
        }
        if (!fits)
            fit.font.setPointSizeF(full * SmallestType);
    }
    const QFontMetrics fm(fit.font);
    fit.cut = !fit.whole && fm.horizontalAdvance(text) > room;
    fit.shown = fit.cut ? fm.elidedText(text, Qt::ElideRight, room) : text;
    fit.glyphs.setTextFormat(Qt::PlainText);
    fit.glyphs.setText(fit.shown);
    fit.glyphs.prepare(QTransform(), fit.font);
    fit.at = TextOrigin(fit.font, r, fit.cut, fit.shown);
    return *m_fits.insert(text, std::move(fit));
}

bool StatusPanel::IsCut() const
{
    return Fitted().cut;
}

QString StatusPanel::ShownText() const
{
    return Fitted().shown;
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    const Fit fit = Fitted();
    if (!isEnabled()) {
        // Greyed text is the style's to draw.
        if (fit.whole) {
            QLabel::paintEvent(e);
            return;
        }
        QFrame::paintEvent(e);
        QPainter p(this);
        p.setFont(fit.font);
        style()->drawItemText(&p, TextRect(), TextFlags(fit.cut), palette(), isEnabled(), fit.shown, foregroundRole());
        return;
    }
    // The frame as the label draws it, then the text laid out once, in its fitting type.
    QFrame::paintEvent(e);
    if (fit.shown.isEmpty())
        return;
    QPainter p(this);
    p.setFont(fit.font);
    p.setPen(QPen(palette().brush(foregroundRole()), 1));
    p.drawStaticText(fit.at, fit.glyphs);
}

void StatusPanel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    UpdateTip();
}
