// Painting of the splitter bar.
#include "mainwindow/SplitterGrip.h"

#include <QPainter>

SplitterGrip::SplitterGrip(QWidget *parent) : QWidget(parent)
{
    // The widget fills its own background, so nothing shows through between the lines it draws.
    setAutoFillBackground(true);
}

void SplitterGrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const QColor face = palette().color(QPalette::Window);
    p.fillRect(r, face);
    // A light top line and a dark bottom line make the bar look raised.
    p.setPen(face.lighter(150));
    p.drawLine(r.topLeft(), r.topRight());
    p.setPen(face.darker(160));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    // The grip: a short row of dots in the middle.
    const int cy = r.center().y();
    const int cx = r.center().x();
    // There are 13 dot groups 4 pixels apart, reaching from cx - 24 to cx + 26. Each dark dot has
    // a light one a pixel away, which gives the embossed grip.
    for (int i = -6; i <= 6; ++i) {
        const int x = cx + i * 4;
        p.setPen(face.darker(190));
        p.drawPoint(x, cy - 1);
        p.drawPoint(x + 1, cy + 1);
        p.setPen(face.lighter(170));
        p.drawPoint(x + 1, cy);
        p.drawPoint(x + 2, cy + 2);
    }
}
