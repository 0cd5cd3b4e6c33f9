// Colours and clicks of the link-style labels.
#include "stocks/ui/ActionLabel.h"

#include "core/settings/DialogFont.h"

#include <QMouseEvent>

ActionLabel::ActionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // Mouse tracking makes mouseMoveEvent fire with no button held, so hovered is sent while the
    // pointer merely passes over the label.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Times New Roman"));
    UseTitleFace(f);
    f.setPointSizeF(9.75);
    f.setUnderline(true);
    setFont(f);
    // The label starts blue. Only setLook changes its colour, so the hover and press colours
    // depend on whoever handles the signals.
    setLook(Look::Blue);
}

void ActionLabel::setLook(Look look)
{
    m_look = look;
    // Any look other than Blue or Red is drawn green.
    const char *colour = look == Look::Blue ? "#0000ff" : look == Look::Red ? "#ff0000" : "#008000";
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QString::fromLatin1(colour)));
}

void ActionLabel::mouseMoveEvent(QMouseEvent *e)
{
    emit hovered();
    QLabel::mouseMoveEvent(e);
}

void ActionLabel::mousePressEvent(QMouseEvent *e)
{
    // The base handler is not called here; presses of the other buttons do nothing.
    if (e->button() == Qt::LeftButton)
        emit pressed();
}

void ActionLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    emit released();
    // A release outside the label, or on a disabled label, still sends released but not clicked.
    // Pressing and then dragging off therefore cancels the click.
    if (isEnabled() && rect().contains(e->position().toPoint()))
        emit clicked();
}
