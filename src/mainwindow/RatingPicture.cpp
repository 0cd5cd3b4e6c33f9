// Skin picture plus persistent marker drawing for one strip line.
#include "mainwindow/RatingPicture.h"

#include <QMouseEvent>
#include <QPainter>

RatingPicture::RatingPicture(QWidget *parent) : QWidget(parent)
{
    setToolTip(QStringLiteral("Click For Latest News"));
}

void RatingPicture::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    Cls();
}

void RatingPicture::Cls()
{
    // The canvas is at least 1 x 1, so a widget of zero size still gets a usable image. The
    // picture is drawn at the origin unscaled and cropped by the canvas.
    m_drawing = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_drawing.fill(Qt::transparent);
    if (!m_picture.isNull()) {
        QPainter p(&m_drawing);
        p.drawPixmap(0, 0, m_picture);
    }
    m_markerX = -1;
    update();
}

void RatingPicture::DrawMarker(const QPixmap &marker, int x)
{
    // A drawing that does not match the widget (a 0 x 0 widget keeps a 1 x 1 drawing) is rebuilt
    // from the picture first. That also wipes any earlier marker.
    if (m_drawing.size() != size())
        Cls();
    QPainter p(&m_drawing);
    // Source mode copies the marker's pixels, transparent ones included, over what lay beneath
    // instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(x, 0, marker);
    m_markerX = x;
    update();
}

void RatingPicture::SetBorder(bool on)
{
    m_border = on;
    update();
}

void RatingPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_drawing);
    if (m_border) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void RatingPicture::resizeEvent(QResizeEvent *)
{
    // The drawing keeps the marker where it was; only the canvas grows or shrinks.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter p(&grown);
    // Shrinking crops the drawing and growing pads it with transparency. m_markerX stays as it
    // was.
    if (!m_drawing.isNull())
        p.drawImage(0, 0, m_drawing);
    else if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    p.end();
    m_drawing = grown;
}

void RatingPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the widget counts, so a press dragged off the bar does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void RatingPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click also brings its own release, so Clicked may fire alongside DoubleClicked.
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}
