// Status-bar label: centred while its text fits, else in a smaller type, and when even that
// is too narrow, its start with the end cut off.
#include "mainwindow/StatusPanel.h"

#include <QPainter>
#include <QStyle>

namespace {
// The smallest type a long text is shrunk to, as a share of the panel's own size; below it
// the text is cut instead, so it stays readable.
constexpr double SmallestType = 0.8;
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
    setText(text);
    UpdateTip();
}

void StatusPanel::UpdateTip()
{
    setToolTip(IsCut() ? text() : m_designTip);
}

int StatusPanel::Room() const
{
    return contentsRect().width() - 2 * margin();
}

QFont StatusPanel::FittingFont() const
{
    QFont f = font();
    const double full = f.pointSizeF();
    if (full <= 0)
        return f;
    for (double size = full; size >= full * SmallestType; size -= 0.25) {
        f.setPointSizeF(size);
        if (QFontMetrics(f).horizontalAdvance(text()) <= Room())
            return f;
    }
    f.setPointSizeF(full * SmallestType);
    return f;
}

bool StatusPanel::IsCut() const
{
    return QFontMetrics(FittingFont()).horizontalAdvance(text()) > Room();
}

QString StatusPanel::ShownText() const
{
    const QFontMetrics fm(FittingFont());
    return fm.horizontalAdvance(text()) > Room() ? fm.elidedText(text(), Qt::ElideRight, Room()) : text();
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    if (fontMetrics().horizontalAdvance(text()) <= Room()) {
        QLabel::paintEvent(e);
        return;
    }
    // The frame as the label draws it, then the text in the fitting type, from the left edge
    // when it is cut.
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setFont(FittingFont());
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment h = IsCut() ? Qt::AlignLeft : Qt::AlignHCenter;
    style()->drawItemText(&p, r, h | Qt::AlignVCenter, palette(), isEnabled(), ShownText(), foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    UpdateTip();
}
