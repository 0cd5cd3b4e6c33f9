// Dims the main window under the quit question and restores it afterwards.
#include "mainwindow/DimScreen.h"

#include <QEvent>
#include <QPainter>

DimOverlay::DimOverlay(QWidget *window) : QWidget(window)
{
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    m_picture = Checkerboard(shot);
    setGeometry(window->rect());
    setAttribute(Qt::WA_OpaquePaintEvent);
    window->installEventFilter(this);
    raise();
    show();
}

QImage DimOverlay::Checkerboard(const QImage &source)
{
    QImage out = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = (y + 1) % 2; x < out.width(); x += 2)
            line[x] = qRgb(0, 0, 0);
    }
    return out;
}

void DimOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_picture);
}

bool DimOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Stay on top of the window's children and cover it whole while it lasts.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}
