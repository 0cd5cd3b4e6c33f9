// Loads the program's bitmap and cursor resources, drawing a plain stand-in when a
// resource is not in the program.
#include "mainwindow/ProgramImages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Tries four resource paths in order (images folder .bmp, then .png, then the root .bmp, then
// .png) and returns the first that loads. For "B1" the first try is ":/images/B1.bmp". When none
// loads, the result is a null pixmap, which callers check.
QPixmap Resource(const QString &name)
{
    for (const QString &path : {QStringLiteral(":/images/%1.bmp"), QStringLiteral(":/images/%1.png"),
                                QStringLiteral(":/%1.bmp"), QStringLiteral(":/%1.png")}) {
        QPixmap pm(path.arg(name));
        if (!pm.isNull())
            return pm;
    }
    return {};
}

// A rounded glass button; the state changes its colour.
QPixmap DrawnButton(const QString &name)
{
    // Any name other than B2, B3 or B4 keeps this blue gradient; B2 turns the same gradient upside
    // down.
    QColor top(225, 232, 245), bottom(150, 170, 205);
    if (name == QLatin1String("B2"))
        std::swap(top, bottom);
    else if (name == QLatin1String("B3"))
        top = QColor(255, 250, 215), bottom = QColor(240, 190, 80);
    else if (name == QLatin1String("B4"))
        top = QColor(255, 215, 205), bottom = QColor(205, 60, 50);
    // The outline is inset by 1.5 pixels so its 1-pixel pen stays whole inside the 40 x 30 canvas.
    QPixmap pm(40, 30);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 80, 110), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 37, 27), 7, 7);
    p.setPen(Qt::NoPen);
    // A translucent white band over the upper part gives the glass sheen.
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRoundedRect(QRectF(5, 4, 30, 9), 4, 4);
    return pm;
}

} // namespace

QPixmap ButtonBitmap(const QString &name)
{
    // A bitmap in the resources always wins; the drawn button is used only when Resource finds
    // none.
    QPixmap pm = Resource(name);
    return pm.isNull() ? DrawnButton(name) : pm;
}

QPixmap StripArrow(bool up, const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath path;
    // Half the base width is a quarter of the smaller of w and 2h, so the base is never wider than
    // h. At 20 x 10: min(20, 20) / 4 = 5, so the base runs from x 5 to 15.
    const double cx = w / 2, half = std::min(w, h * 2) / 4;
    if (up) {
        path.moveTo(cx, 2);
        path.lineTo(cx + half, h - 3);
        path.lineTo(cx - half, h - 3);
    } else {
        path.moveTo(cx - half, 3);
        path.lineTo(cx + half, 3);
        path.lineTo(cx, h - 2);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(40, 60, 120), 1));
    p.setBrush(QColor(90, 130, 210));
    p.drawPath(path);
    return pm;
}

QCursor SplitterCursor(int id)
{
    // The resource is named by the number, for example ":/images/102.bmp". Without it, id 102 gets
    // the split cursor and every other id the vertical resize cursor.
    const QPixmap pm = Resource(QString::number(id));
    if (!pm.isNull())
        return QCursor(pm);
    return QCursor(id == 102 ? Qt::SplitVCursor : Qt::SizeVerCursor);
}
