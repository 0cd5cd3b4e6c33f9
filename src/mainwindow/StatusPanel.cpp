// Status-bar label: centred while its text fits, else its start with the end cut off.
#include "mainwindow/StatusPanel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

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

bool StatusPanel::IsCut() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    if (!IsCut()) {
        QLabel::paintEvent(e);
        return;
    }
    // The frame as the label draws it, then the text from the left edge.
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown, foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    UpdateTip();
}
