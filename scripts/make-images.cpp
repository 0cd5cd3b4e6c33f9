// Draws the program's own pictures (button faces, arrows, bells, cursors, rating-bar skins and
// markers, tree icons) into PNG files for the resource file. Run through scripts/make-images.sh.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace {

// Output folder, taken from the first argument or the current folder. Every Save writes under it.
QString g_out;
// File names in the order they were saved. main lists them in the resource file, so a name is
// recorded even when its write failed.
QStringList g_written;

// Writes name.png into the output folder. A failed write is reported on stderr, but the name is
// still recorded and the run goes on.
void Save(const QString& name, const QImage& img)
{
    const QString file = name + QStringLiteral(".png");
    if (!img.save(QDir(g_out).filePath(file)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    g_written << file;
}

// The canvas is premultiplied ARGB, so a transparent fill leaves every unpainted pixel fully
// transparent.
QImage Canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Runs f on a fresh w × h canvas with antialiasing on and returns the picture. fill sets the
// ground, transparent by default.
QImage Draw(int w, int h, const std::function<void(QPainter&)>& f, QColor fill = Qt::transparent)
{
    QImage img = Canvas(w, h, fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    f(p);
    return img;
}

// ---- side buttons: one glossy face in four states ----
void Buttons()
{
    // Each state gives its file name, the top and bottom colours of the face gradient, and a shift
    // in pixels that moves the face down and right.
    struct State { const char* name; QColor top, bottom; int shift; };
    const State states[] = {
        {"B1", QColor(0x5d, 0x8c, 0xc9), QColor(0x1f, 0x44, 0x7a), 0},   // resting
        {"B2", QColor(0x2a, 0x52, 0x8c), QColor(0x16, 0x30, 0x58), 1},   // pressed
        {"B3", QColor(0x86, 0xb4, 0xf0), QColor(0x2d, 0x5d, 0xa3), 0},   // pointer over it
        {"B4", QColor(0xe8, 0x6a, 0x4a), QColor(0x9a, 0x24, 0x14), 0},   // busy: stop
    };
    for (const State& s : states) {
        Save(QString::fromLatin1(s.name), Draw(48, 48, [&](QPainter& p) {
            // A 41-pixel circle inside the 48-pixel canvas. At shift 0 it spans 3..44; the pressed
            // state's shift of 1 moves it to 4..45, so the button looks sunk in.
            const QRectF r(3 + s.shift, 3 + s.shift, 41, 41);
            p.setPen(Qt::NoPen);
            // The shadow is the same circle in translucent black, moved 1.5 pixels down and right.
            // It is drawn first, so the face covers all of it except a crescent at the lower
            // right.
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawEllipse(r.translated(1.5, 1.5));
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, s.top);
            g.setColorAt(1, s.bottom);
            p.setBrush(g);
            // The rim is the bottom colour made darker by a factor of 1.4, in a 1.2-pixel pen.
            p.setPen(QPen(s.bottom.darker(140), 1.2));
            p.drawEllipse(r);
            // Gloss on the upper half.
            QLinearGradient gl(r.topLeft(), QPointF(r.left(), r.center().y()));
            gl.setColorAt(0, QColor(255, 255, 255, 170));
            gl.setColorAt(1, QColor(255, 255, 255, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(gl);
            // The gloss is inset 6 pixels on each side and 2 from the top, and covers half the
            // height. For the 41-pixel face that is an oval 29 wide and 20.5 high.
            p.drawEllipse(QRectF(r.left() + 6, r.top() + 2, r.width() - 12, r.height() / 2));
        }));
    }
}

// ---- change arrows and alert bells ----
void Arrows()
{
    // Builds an 11 × 13 arrow whose outline runs through pixel centres (the .5 coordinates), so
    // 1-pixel edges stay sharp. The down arrow mirrors the up arrow top to bottom as y becomes 13
    // - y, so 0.5 and 12.5 swap, and 6 becomes 7.
    auto arrow = [](bool up, QColor c) {
        return Draw(11, 13, [&](QPainter& p) {
            QPolygonF poly;
            if (up)
                poly << QPointF(5.5, 0.5) << QPointF(10.5, 6) << QPointF(7.5, 6) << QPointF(7.5, 12.5)
                     << QPointF(3.5, 12.5) << QPointF(3.5, 6) << QPointF(0.5, 6);
            else
                poly << QPointF(5.5, 12.5) << QPointF(10.5, 7) << QPointF(7.5, 7) << QPointF(7.5, 0.5)
                     << QPointF(3.5, 0.5) << QPointF(3.5, 7) << QPointF(0.5, 7);
            // The outline is the fill colour darkened by a factor of 1.6.
            p.setPen(QPen(c.darker(160), 1));
            p.setBrush(c);
            p.drawPolygon(poly);
        });
    };
    Save(QStringLiteral("UP"), arrow(true, QColor(0x1c, 0xb0, 0x3a)));
    Save(QStringLiteral("DN"), arrow(false, QColor(0xd8, 0x22, 0x22)));

    // A dome from the top point (8, 1.5) curves down to sides at x 3.5 and 12.5, flares to a rim
    // at y 12, and has a clapper of radius 1.8 at (8, 13.5) below it.
    auto bell = [](QColor body, QColor edge) {
        return Draw(16, 16, [&](QPainter& p) {
            QPainterPath path;
            path.moveTo(8, 1.5);
            path.cubicTo(12.5, 1.5, 12.5, 6, 12.5, 8.5);
            path.lineTo(14.5, 12);
            path.lineTo(1.5, 12);
            path.lineTo(3.5, 8.5);
            path.cubicTo(3.5, 6, 3.5, 1.5, 8, 1.5);
            // A horizontal gradient makes the left side lighter than the right.
            QLinearGradient g(0, 0, 16, 0);
            g.setColorAt(0, body.lighter(150));
            g.setColorAt(1, body);
            p.setPen(QPen(edge, 1));
            p.setBrush(g);
            p.drawPath(path);
            p.setBrush(edge);
            p.drawEllipse(QPointF(8, 13.5), 1.8, 1.8);
        });
    };
    Save(QStringLiteral("HIGH"), bell(QColor(0xf5, 0xc8, 0x10), QColor(0x8a, 0x62, 0x00)));
    Save(QStringLiteral("LOW"), bell(QColor(0x30, 0x30, 0x30), QColor(0x00, 0x00, 0x00)));
}

// ---- pointers: splitter (103 resting, 102 dragging), link hand, column drag ----
void Cursors()
{
    // Draws a bar at y 15..17: a white 3-pixel line edged by two black lines. For dir -1 and 1 it
    // adds a triangle with its tip 14 pixels from the centre (y 2 and 30), its base 8 pixels out,
    // and a 2-pixel stem from 2.5 to 8 pixels out.
    auto split = [](bool dragging) {
        return Draw(32, 32, [&](QPainter& p) {
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(4, 16, 28, 16);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(4, 15, 28, 15);
            p.drawLine(4, 17, 28, 17);
            for (int dir : {-1, 1}) {
                QPolygonF tri;
                tri << QPointF(16, 16 + dir * 14) << QPointF(11, 16 + dir * 8) << QPointF(21, 16 + dir * 8);
                p.setPen(QPen(Qt::white, 1));
                // Only the triangle fill tells the two forms apart: blue while dragging, black at
                // rest.
                p.setBrush(dragging ? QColor(0x1f, 0x44, 0x7a) : Qt::black);
                p.drawPolygon(tri);
                p.setPen(QPen(Qt::black, 2));
                p.drawLine(QPointF(16, 16 + dir * 2.5), QPointF(16, 16 + dir * 8));
            }
        });
    };
    // CUR102 is the dragging form and CUR103 the resting one.
    Save(QStringLiteral("CUR102"), split(true));
    Save(QStringLiteral("CUR103"), split(false));

    // The hand outline: an index finger rising from y 11 to about y 0.5 between x 9 and 13, three
    // knuckles bulging up at x 17, 21 and 25, the palm closing at y 28, and the thumb reaching out
    // to x 3.
    Save(QStringLiteral("HAND"), Draw(32, 32, [](QPainter& p) {
        QPainterPath h;
        h.moveTo(9, 2);
        h.cubicTo(11, 0.5, 13, 2, 13, 3.5);
        h.lineTo(13, 11);
        h.cubicTo(14.5, 9.5, 17, 10.5, 17, 12);
        h.cubicTo(18.5, 10.5, 21, 11.5, 21, 13);
        h.cubicTo(22.5, 11.5, 25, 12.5, 25, 14.5);
        h.lineTo(25, 21);
        h.cubicTo(25, 25, 22, 28, 18, 28);
        h.lineTo(14, 28);
        h.cubicTo(11, 28, 9, 26, 7, 23);
        h.lineTo(3, 17);
        h.cubicTo(2, 15, 4, 13, 6, 14.5);
        h.lineTo(9, 17);
        h.lineTo(9, 2);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(h);
    }));

    // An arrow pointer with a dotted 16 × 10 box at its lower right.
    Save(QStringLiteral("DRAG"), Draw(32, 32, [](QPainter& p) {
        QPolygonF a;
        a << QPointF(1, 1) << QPointF(1, 17) << QPointF(5, 13) << QPointF(8, 20) << QPointF(10.5, 19)
          << QPointF(7.5, 12) << QPointF(13, 12);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(a);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(QRectF(10.5, 19.5, 16, 10));
    }));
}

// ---- rating-bar skins and their markers ----
struct Skin { const char* name; int barH; int mw, mh; QColor base, light, accent; int style; };

// Each skin gives its file name, bar height, marker width and height, base, light and accent
// colours, and a style number that picks the drawing branch below.
void Skins()
{
    // style: 0 neon, 1 metal, 2 glass, 3 plastic
    const Skin skins[] = {
        {"NeonBlue", 16, 8, 10, QColor(0x05, 0x0b, 0x1e), QColor(0x3d, 0xb8, 0xff), QColor(0xa8, 0xe6, 0xff), 0},
        {"NeonGreen", 16, 7, 10, QColor(0x04, 0x16, 0x08), QColor(0x39, 0xff, 0x6a), QColor(0xc0, 0xff, 0xc8), 0},
        {"NeonRed", 16, 9, 10, QColor(0x1a, 0x04, 0x06), QColor(0xff, 0x3d, 0x4f), QColor(0xff, 0xc0, 0xc6), 0},
        {"GoldMetal", 18, 8, 11, QColor(0x6e, 0x4e, 0x0c), QColor(0xf4, 0xd2, 0x6b), QColor(0x40, 0x24, 0x00), 1},
        {"GreenMetal", 18, 10, 11, QColor(0x1c, 0x4a, 0x26), QColor(0x9c, 0xd9, 0xa5), QColor(0x06, 0x22, 0x0c), 1},
        {"GlassBlue", 16, 9, 10, QColor(0x1d, 0x5f, 0xb8), QColor(0xcf, 0xe6, 0xff), QColor(0xff, 0xff, 0xff), 2},
        {"GlassGreen", 16, 9, 10, QColor(0x1e, 0x8c, 0x3c), QColor(0xd2, 0xf7, 0xd9), QColor(0xff, 0xff, 0xff), 2},
        {"GlassRed", 16, 9, 10, QColor(0xb3, 0x23, 0x2b), QColor(0xff, 0xd6, 0xd8), QColor(0xff, 0xff, 0xff), 2},
        {"PlasticBlue", 16, 7, 8, QColor(0x2b, 0x62, 0xd9), QColor(0x8f, 0xb6, 0xff), QColor(0x10, 0x1e, 0x50), 3},
        {"PlasticGreen", 16, 7, 8, QColor(0x2c, 0xa3, 0x43), QColor(0x98, 0xe8, 0xa6), QColor(0x0c, 0x3a, 0x16), 3},
        {"PlasticViolet", 16, 7, 8, QColor(0x7a, 0x3c, 0xc8), QColor(0xcd, 0xaa, 0xff), QColor(0x2c, 0x10, 0x50), 3},
    };
    for (const Skin& s : skins) {
        // Every bar is 300 pixels wide; only its height, 16 or 18, comes from the skin.
        const int w = 300, h = s.barH;
        // The bar: a track across the whole width with five scale ticks (Sell .. Strong Buy).
        QImage bar = Draw(w, h, [&](QPainter& p) {
            const QRectF r(0, 0, w, h);
            QLinearGradient g(0, 0, 0, h);
            switch (s.style) {
            case 0:
                p.fillRect(r, s.base);
                // The neon glow is three passes from wide and faint to narrow: widths 5, 3 and 1
                // with alpha 60, 42 and 24. They sit at 62% of the height, y 9.92 for a 16-pixel
                // bar, and a 1-pixel accent core is laid on top.
                for (int i = 0; i < 3; ++i) {
                    QColor c = s.light;
                    c.setAlpha(60 - i * 18);
                    p.setPen(QPen(c, 5 - i * 2));
                    p.drawLine(QPointF(4, h * 0.62), QPointF(w - 4, h * 0.62));
                }
                p.setPen(QPen(s.accent, 1));
                p.drawLine(QPointF(4, h * 0.62), QPointF(w - 4, h * 0.62));
                break;
            case 1:
                g.setColorAt(0, s.light);
                g.setColorAt(0.45, s.base.lighter(170));
                g.setColorAt(0.55, s.base);
                g.setColorAt(1, s.light.darker(115));
                p.fillRect(r, g);
                // Metal gets a white stripe every 3 pixels with alpha (x * 37) % 23, always in
                // 0..22. For example x = 3 gives 111 % 23 = 19, and x = 6 gives 222 % 23 = 15.
                for (int x = 0; x < w; x += 3) {
                    p.setPen(QColor(255, 255, 255, (x * 37) % 23));
                    p.drawLine(x, 0, x, h);
                }
                p.setPen(QPen(s.accent, 1));
                // Adjusting by half a pixel puts the 1-pixel border on pixel centres, fully inside
                // the image.
                p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
                break;
            case 2:
                g.setColorAt(0, s.light);
                g.setColorAt(0.5, s.base.lighter(130));
                // The gradient stops at 0.5 and 0.51 are almost touching, so a sharp line crosses
                // the middle between the light upper half and the base-coloured lower half. The
                // corner radius of h / 2 rounds both ends fully.
                g.setColorAt(0.51, s.base);
                g.setColorAt(1, s.base.lighter(150));
                p.setPen(QPen(s.base.darker(150), 1));
                p.setBrush(g);
                p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), h / 2.0, h / 2.0);
                break;
            // Style 3 and any unknown style draw rounded plastic with a 4-pixel radius and a faint
            // white highlight at y 2.
            default:
                g.setColorAt(0, s.light);
                g.setColorAt(1, s.base);
                p.setPen(QPen(s.base.darker(160), 1));
                p.setBrush(g);
                p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                p.setPen(QPen(QColor(255, 255, 255, 120), 1));
                p.drawLine(QPointF(4, 2), QPointF(w - 4, 2));
                break;
            }
            // Ticks use the light colour for neon, the accent for metal, and translucent white for
            // the rest.
            QColor tick = s.style == 0 ? s.light : (s.style == 1 ? s.accent : QColor(255, 255, 255, 200));
            p.setPen(QPen(tick, 1));
            for (int i = 0; i < 5; ++i) {
                // Five ticks spread from x 10 to x 290 in steps of (300 - 20) / 4 = 70, that is
                // 10, 80, 150, 220 and 290. Each is 3 pixels tall at the bottom edge.
                const double x = 10 + i * (w - 20) / 4.0;
                p.drawLine(QPointF(x, h - 4), QPointF(x, h - 1));
            }
        });
        Save(QString::fromLatin1(s.name), bar);

        // The marker: copied onto the bar, so it carries a piece of the bar as its ground.
        QImage marker = Canvas(s.mw, s.mh);
        {
            QPainter p(&marker);
            // The marker's ground is an mw × mh piece of the finished bar, copied from x 150 (half
            // of 300) and y 0. This happens before antialiasing is turned on, so the copy is
            // exact.
            p.drawImage(0, 0, bar, w / 2, 0, s.mw, s.mh);
            p.setRenderHint(QPainter::Antialiasing);
            QPolygonF tri;
            // The triangle points down: its base runs along the top edge and its tip sits at the
            // bottom middle.
            tri << QPointF(0.5, 0.5) << QPointF(s.mw - 0.5, 0.5) << QPointF(s.mw / 2.0, s.mh - 0.5);
            // The fill is the accent colour for neon, red for metal, and yellow for glass, plastic
            // and any other style.
            const QColor fill = s.style == 0 ? s.accent : (s.style == 1 ? QColor(0xd0, 0x20, 0x20) : QColor(0xff, 0xd8, 0x20));
            p.setPen(QPen(s.style == 0 ? s.light : QColor(0, 0, 0, 200), 1));
            p.setBrush(fill);
            p.drawPolygon(tri);
        }
        // The marker file is the skin name plus B, for example NeonBlueB.png.
        Save(QString::fromLatin1(s.name) + QStringLiteral("B"), marker);
    }
}

// ---- tree icons, 16 x 16, numbered as the tree's image list ----
void Icon(int n, const std::function<void(QPainter&)>& f)
{
    // n is padded to two digits with zeros, so Icon(1) writes TREE01.png and Icon(29) writes
    // TREE29.png.
    Save(QStringLiteral("TREE%1").arg(n, 2, 10, QChar('0')), Draw(16, 16, f));
}

// Closed form: a cover with a white page edge down its right side and one title line. Open form: a
// spread cover with two white pages meeting at x 7.5 and 8.5, each ruled at y 6, 8 and 10.
void Book(QPainter& p, QColor cover, bool open)
{
    if (!open) {
        p.setPen(QPen(cover.darker(170), 1));
        p.setBrush(cover);
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11.5, 2.5, 2, 11));
        p.setPen(QPen(cover.lighter(160), 1));
        p.drawLine(QPointF(5, 5), QPointF(9.5, 5));
        return;
    }
    p.setPen(QPen(cover.darker(170), 1));
    p.setBrush(cover);
    p.drawRect(QRectF(0.5, 3.5, 15, 10));
    p.setBrush(Qt::white);
    QPolygonF l, r;
    l << QPointF(1.5, 3) << QPointF(7.5, 4) << QPointF(7.5, 12.5) << QPointF(1.5, 11.5);
    r << QPointF(14.5, 3) << QPointF(8.5, 4) << QPointF(8.5, 12.5) << QPointF(14.5, 11.5);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawPolygon(l);
    p.drawPolygon(r);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xb0), 1));
    for (int y = 6; y <= 10; y += 2) {
        p.drawLine(QPointF(3, y), QPointF(6.5, y + 0.5));
        p.drawLine(QPointF(9.5, y + 0.5), QPointF(13, y));
    }
}

void Page(QPainter& p, QColor lines)
{
    QPolygonF d;
    // The sheet has its top-right corner cut off from (10, 1.5) to (12.5, 4) as a fold.
    d << QPointF(3.5, 1.5) << QPointF(10, 1.5) << QPointF(12.5, 4) << QPointF(12.5, 14.5) << QPointF(3.5, 14.5);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(d);
    p.setPen(QPen(lines, 1));
    // Four text lines, at y 5.5, 7.5, 9.5 and 11.5; the half pixel keeps them on pixel centres.
    for (int y = 5; y <= 12; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

void Globe(QPainter& p, QColor sea)
{
    p.setPen(QPen(sea.darker(160), 1));
    // The radial light centres at (6, 6), so the globe looks lit from the upper left.
    QRadialGradient g(QPointF(6, 6), 9);
    g.setColorAt(0, sea.lighter(170));
    g.setColorAt(1, sea);
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(0x3c, 0xa0, 0x3c));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 4, 5));
    p.drawEllipse(QRectF(9, 8, 3, 4));
    p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    // A tall translucent ellipse and a horizontal line stand for a meridian and the equator.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void Magnifier(QPainter& p, QColor glass)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    p.setBrush(glass);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    // The handle is a 3-pixel brown stroke with round ends, running diagonally from the lens.
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void Chart(QPainter& p, bool bars, QColor c)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xf4, 0xf8, 0xff));
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawLine(QPointF(2.5, 2), QPointF(2.5, 13.5));
    p.drawLine(QPointF(2, 13.5), QPointF(15, 13.5));
    // Bar form: four bars of heights 5, 8, 4 and 10 stand on y 13, starting at x 4, 7, 10 and 13.
    // Otherwise a rising polyline is drawn.
    if (bars) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const int hs[] = {5, 8, 4, 10};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(4 + i * 3, 13 - hs[i], 2, hs[i]));
    } else {
        p.setPen(QPen(c, 1.5));
        QPolygonF l;
        l << QPointF(3, 11) << QPointF(6, 8) << QPointF(8.5, 10) << QPointF(11, 5) << QPointF(14.5, 3);
        p.drawPolyline(l);
    }
}

void Folder(QPainter& p, QColor c)
{
    p.setPen(QPen(c.darker(160), 1));
    p.setBrush(c.lighter(120));
    // A small lighter tab is drawn first, and the body covers its lower part.
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1, 1);
}

void TreeIcons()
{
    // Icons 1, 20 and 21 are the same closed book in blue, green and red covers; 3, 11 and 23 are
    // the same page with different line colours.
    Icon(1, [](QPainter& p) { Book(p, QColor(0x2a, 0x5c, 0xaa), false); });
    Icon(2, [](QPainter& p) { Book(p, QColor(0x2a, 0x5c, 0xaa), true); });
    Icon(3, [](QPainter& p) { Page(p, QColor(0x4a, 0x7a, 0xc0)); });
    Icon(4, [](QPainter& p) {
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(QColor(0xfa, 0xfa, 0xf2));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x30, 0x30));
        p.drawRect(QRectF(3, 4, 10, 2));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(3, 7, 4, 4));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        for (int y = 7; y <= 11; y += 2)
            p.drawLine(QPointF(8, y + 0.5), QPointF(13, y + 0.5));
    });
    Icon(5, [](QPainter& p) { Chart(p, false, QColor(0xd0, 0x30, 0x30)); });
    Icon(6, [](QPainter& p) { Chart(p, true, QColor(0x30, 0x80, 0xd0)); });
    Icon(7, [](QPainter& p) { Globe(p, QColor(0x3a, 0x8a, 0xd8)); });
    Icon(8, [](QPainter& p) { Globe(p, QColor(0x1e, 0x5a, 0xb0)); });
    Icon(9, [](QPainter& p) { Magnifier(p, QColor(0xd8, 0xec, 0xff)); });
    Icon(10, [](QPainter& p) { Magnifier(p, QColor(0xff, 0xf2, 0xb0)); });
    Icon(11, [](QPainter& p) { Page(p, QColor(0x90, 0x90, 0x90)); });
    Icon(12, [](QPainter& p) { Folder(p, QColor(0xf0, 0xc8, 0x50)); });
    Icon(13, [](QPainter& p) {  // transactions: coins
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(QColor(0x8a, 0x62, 0x00), 1));
            p.setBrush(QColor(0xf5, 0xc8, 0x10));
            // Each coin moves 2 right and 3 up from the last, and later coins are drawn over
            // earlier ones.
            p.drawEllipse(QRectF(2.5 + i * 2, 8.5 - i * 3, 9, 5));
        }
    });
    Icon(14, [](QPainter& p) {  // stocks: a rising chart over a folder
        Folder(p, QColor(0xf0, 0xc8, 0x50));
        p.setPen(QPen(QColor(0x1c, 0x90, 0x30), 1.6));
        QPolygonF l;
        l << QPointF(3, 12) << QPointF(6, 9) << QPointF(9, 10.5) << QPointF(13, 6);
        p.drawPolyline(l);
    });
    Icon(15, [](QPainter& p) {  // portfolio: a briefcase
        p.setPen(QPen(QColor(0x50, 0x30, 0x10), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5.5, 2.5, 5, 3), 1, 1);
        p.setBrush(QColor(0x9a, 0x5a, 0x22));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
    });
    Icon(16, [](QPainter& p) {  // log: a ruled list
        Page(p, QColor(0x30, 0x90, 0x50));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x90, 0x50));
        for (int y = 5; y <= 11; y += 2)
            p.drawRect(QRectF(4.5, y, 1, 1));
    });
    Icon(17, [](QPainter& p) {  // consultation: two people
        for (int i = 0; i < 2; ++i) {
            const QColor c = i ? QColor(0x2a, 0x5c, 0xaa) : QColor(0x50, 0x8a, 0xd0);
            p.setPen(QPen(c.darker(150), 1));
            p.setBrush(QColor(0xf0, 0xc8, 0xa0));
            p.drawEllipse(QRectF(2.5 + i * 5, 1.5 + i, 5, 5));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(1.5 + i * 5, 7.5 + i, 7, 6), 2, 2);
        }
    });
    Icon(18, [](QPainter& p) { Folder(p, QColor(0x9a, 0xc0, 0xe8)); });
    Icon(19, [](QPainter& p) {  // star
        QPolygonF s;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between outer radius 7 and inner radius 3, 36 degrees apart,
            // starting straight up at -90 degrees around (8, 8.5).
            const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3 : 7;
            s << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setPen(QPen(QColor(0x9a, 0x70, 0x00), 1));
        p.setBrush(QColor(0xff, 0xd4, 0x30));
        p.drawPolygon(s);
    });
    Icon(20, [](QPainter& p) { Book(p, QColor(0x2c, 0x8a, 0x3c), false); });
    Icon(21, [](QPainter& p) { Book(p, QColor(0xaa, 0x32, 0x2a), false); });
    Icon(22, [](QPainter& p) {  // portfolio symbol: a tag
        QPolygonF t;
        t << QPointF(1.5, 8) << QPointF(6, 3.5) << QPointF(14.5, 3.5) << QPointF(14.5, 12.5) << QPointF(6, 12.5);
        p.setPen(QPen(QColor(0x1c, 0x70, 0x30), 1));
        p.setBrush(QColor(0x6c, 0xc8, 0x7c));
        p.drawPolygon(t);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 6.5, 3, 3));
    });
    Icon(23, [](QPainter& p) { Page(p, QColor(0xc0, 0x60, 0x20)); });
    Icon(24, [](QPainter& p) {  // message boards: two speech bubbles
        p.setPen(QPen(QColor(0x40, 0x60, 0x90), 1));
        p.setBrush(QColor(0xd8, 0xe8, 0xff));
        p.drawRoundedRect(QRectF(0.5, 1.5, 10, 7), 2, 2);
        p.setBrush(QColor(0xff, 0xf0, 0xc0));
        p.drawRoundedRect(QRectF(5.5, 7.5, 10, 6), 2, 2);
        QPolygonF tail;
        tail << QPointF(12, 13.5) << QPointF(13.5, 15.5) << QPointF(10, 13.5);
        p.drawPolygon(tail);
    });
    Icon(25, [](QPainter& p) { Globe(p, QColor(0x50, 0xa0, 0x90)); });
    Icon(26, [](QPainter& p) {  // technical graphs: candlesticks
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(0x20, 0x24, 0x30));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        // Each candle gives x, low, high, open and close in pixel y, which grows downward.
        const struct { double x, lo, hi, o, c; } k[] = {{3.5, 4, 13, 6, 11}, {7.5, 3, 11, 9, 5}, {11.5, 2, 9, 7, 3}};
        for (const auto& s : k) {
            // Since y grows downward, close < open means the close is drawn higher, so the candle
            // is green. The first candle (open 6, close 11) is red; the other two are green.
            const QColor col = s.c < s.o ? QColor(0x40, 0xe0, 0x60) : QColor(0xf0, 0x50, 0x50);
            p.setPen(QPen(col, 1));
            p.drawLine(QPointF(s.x, s.lo), QPointF(s.x, s.hi));
            p.setBrush(col);
            // The body runs from the smaller of open and close over their difference, for example
            // y 5..9 for the second candle.
            p.drawRect(QRectF(s.x - 1.5, std::min(s.o, s.c), 3, std::abs(s.o - s.c)));
        }
    });
    Icon(27, [](QPainter& p) {  // television
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.drawLine(QPointF(5, 0.5), QPointF(8, 3.5));
        p.drawLine(QPointF(11, 0.5), QPointF(8, 3.5));
        p.setBrush(QColor(0x50, 0x50, 0x58));
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 11), 2, 2);
        QLinearGradient g(0, 5, 0, 13);
        g.setColorAt(0, QColor(0x80, 0xc0, 0xff));
        g.setColorAt(1, QColor(0x20, 0x50, 0xa0));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2.5, 5.5, 9, 7), 1, 1);
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        p.drawEllipse(QRectF(12.5, 6, 2, 2));
    });
    Icon(28, [](QPainter& p) {  // radio
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.drawLine(QPointF(3, 5), QPointF(12, 0.5));
        p.setBrush(QColor(0xb0, 0x40, 0x30));
        p.drawRoundedRect(QRectF(0.5, 4.5, 15, 10), 2, 2);
        p.setBrush(QColor(0x30, 0x20, 0x20));
        p.drawEllipse(QRectF(2.5, 6.5, 6, 6));
        p.setBrush(QColor(0xf0, 0xe0, 0xa0));
        p.drawRect(QRectF(10, 7, 4, 2));
        p.drawRect(QRectF(10, 10.5, 4, 2));
    });
    Icon(29, [](QPainter& p) {  // interactive chart: a chart with a pointer
        Chart(p, false, QColor(0x30, 0x80, 0xd0));
        QPolygonF a;
        a << QPointF(9, 6) << QPointF(9, 15) << QPointF(11, 13) << QPointF(12.5, 15.5) << QPointF(13.5, 15)
          << QPointF(12.3, 12.5) << QPointF(15, 12.5);
        p.setPen(QPen(Qt::black, 0.8));
        p.setBrush(Qt::white);
        p.drawPolygon(a);
    });
}

// ---- the program's own emblem (tray and window icon) and the groups picture ----
void Emblems()
{
    Save(QStringLiteral("APP"), Draw(32, 32, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 32);
        g.setColorAt(0, QColor(0x2d, 0x6a, 0xc4));
        g.setColorAt(1, QColor(0x12, 0x30, 0x66));
        p.setPen(QPen(QColor(0x0a, 0x1c, 0x40), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        // Four white bars of heights 8, 13, 10 and 18 stand on y 26, 5.5 pixels apart from x 6,
        // with a green rising line drawn over them.
        const int hs[] = {8, 13, 10, 18};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(6 + i * 5.5, 26 - hs[i], 4, hs[i]));
        p.setPen(QPen(QColor(0x50, 0xf0, 0x70), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF l;
        l << QPointF(5, 20) << QPointF(12, 14) << QPointF(17, 17) << QPointF(26, 6);
        p.drawPolyline(l);
    }));

    Save(QStringLiteral("INVESTOR"), Draw(136, 218, [](QPainter& p) {
        QLinearGradient sky(0, 0, 0, 218);
        sky.setColorAt(0, QColor(0x0c, 0x1c, 0x3c));
        sky.setColorAt(0.7, QColor(0x2a, 0x4e, 0x8a));
        sky.setColorAt(1, QColor(0xd8, 0x8a, 0x4a));
        // The sky runs from dark blue at the top to lighter blue at 70% of the height and orange
        // at the bottom.
        p.fillRect(QRect(0, 0, 136, 218), sky);
        // City skyline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0a, 0x12, 0x22));
        // Each tower gives its left x, top y and width, and is drawn down to the bottom at 218.
        const int towers[][3] = {{0, 150, 22}, {20, 120, 18}, {36, 90, 24}, {58, 135, 16}, {72, 70, 26}, {96, 115, 20}, {114, 140, 22}};
        for (const auto& t : towers)
            p.drawRect(QRect(t[0], t[1], t[2], 218 - t[1]));
        p.setBrush(QColor(0xff, 0xe0, 0x90, 180));
        // Lit 2 × 3 windows fill each tower every 9 rows and 6 columns, starting 6 below its top
        // and 4 in from its left. A window is skipped where 7x + 3y is divisible by 5. For tower
        // 0, (16, 156) gives 112 + 468 = 580 and is skipped, while (4, 156) gives 496 and is
        // drawn.
        for (const auto& t : towers)
            for (int y = t[1] + 6; y < 210; y += 9)
                for (int x = t[0] + 4; x < t[0] + t[2] - 3; x += 6)
                    if (((x * 7 + y * 3) % 5) != 0)
                        p.drawRect(QRect(x, y, 2, 3));
        // Rising line over the city.
        p.setRenderHint(QPainter::Antialiasing);
        // Antialiasing is only switched on here, so the towers and windows above stay pixel-sharp
        // while the line and arrowhead are smooth.
        p.setPen(QPen(QColor(0x50, 0xf0, 0x70), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF l;
        l << QPointF(6, 100) << QPointF(30, 80) << QPointF(52, 92) << QPointF(80, 52) << QPointF(100, 62) << QPointF(128, 22);
        p.drawPolyline(l);
        p.setBrush(QColor(0x50, 0xf0, 0x70));
        QPolygonF head;
        // The arrowhead sits just past the line's last point at (128, 22) and points up and to the
        // right.
        head << QPointF(132, 16) << QPointF(120, 20) << QPointF(129, 29);
        p.drawPolygon(head);
    }));
}

// The relax window's rippling picture: a gold dollar sign over a green bill, 256 colours as
// the ripple needs (the program writes it out as dollar.gif when the folder lacks one).
void Dollar()
{
    // Drawn on a black ground, 339 × 147 pixels.
    const QImage art = Draw(339, 147, [](QPainter& p) {
        QLinearGradient bill(0, 0, 339, 147);
        bill.setColorAt(0, QColor(0x1e, 0x5a, 0x2c));
        bill.setColorAt(0.5, QColor(0x3c, 0x8a, 0x48));
        bill.setColorAt(1, QColor(0x16, 0x46, 0x22));
        p.fillRect(QRect(0, 0, 339, 147), bill);
        p.setPen(QPen(QColor(0xc8, 0xe6, 0xb4), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, 323, 131), 10, 10);
        p.setPen(QPen(QColor(0xa0, 0xd0, 0x90, 160), 1));
        for (int x = 20; x < 330; x += 14)
            p.drawEllipse(QPointF(x, 73), 40, 40);
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(118);
        f.setBold(true);
        p.setFont(f);
        QPainterPath sign;
        sign.addText(0, 0, f, QStringLiteral("$"));
        const QRectF b = sign.boundingRect();
        // The sign's path is built at the origin, then moved so the centre of its bounding box
        // lands at (169.5, 73.5), the exact middle of the 339 × 147 picture.
        sign.translate(169.5 - b.center().x(), 73.5 - b.center().y());
        QLinearGradient gold(0, 20, 0, 130);
        gold.setColorAt(0, QColor(0xff, 0xf0, 0x90));
        gold.setColorAt(0.5, QColor(0xf0, 0xb8, 0x20));
        gold.setColorAt(1, QColor(0xa0, 0x68, 0x08));
        p.setPen(QPen(QColor(0x50, 0x30, 0x00), 2));
        p.setBrush(gold);
        p.drawPath(sign);
    }, Qt::black);
    // The picture is converted to an 8-bit palette image before saving.
    Save(QStringLiteral("DOLLAR"), art.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
// ---- the summary page's recommendation bar: its track and its marker ----
void SummaryBar()
    Save(QStringLiteral("SUMBAR"), Draw(16, 24, [](QPainter& p) {
        // The track is a 16 × 24 tile on white that runs from pale blue through mid blue to dark
        // blue.
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, QColor(0xc8, 0xdc, 0xf8));
        g.setColorAt(0.45, QColor(0x4a, 0x7c, 0xd0));
        g.setColorAt(1, QColor(0x1a, 0x3a, 0x80));
        p.fillRect(QRect(0, 0, 16, 24), g);
    }, Qt::white));
    // The marker is the same size in red, with a dark 1-pixel line down x 7.5 from y 2 to 22.
    Save(QStringLiteral("SUMGMB"), Draw(16, 24, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, QColor(0xff, 0xd0, 0xa0));
        g.setColorAt(0.45, QColor(0xe8, 0x30, 0x20));
        g.setColorAt(1, QColor(0x80, 0x10, 0x08));
        p.fillRect(QRect(0, 0, 16, 24), g);
        p.setPen(QPen(QColor(0x50, 0x08, 0x04), 1));
        p.drawLine(QPointF(7.5, 2), QPointF(7.5, 22));
    }, Qt::white));
}

} // namespace

// ---- background tile of the stock screen: light grey pebbles, seamless when tiled ----
void Textures()
{
    Save(QStringLiteral("PEBBLE"), Draw(100, 100, [](QPainter& p) {
        // The seed is fixed, so every run gives the same tile. Changing the order or number of
        // next() calls changes every later pebble.
        quint32 seed = 12345;
        auto next = [&seed](int range) {
            // A linear congruential step. The result is taken from the bits above 16 and reduced
            // modulo range, giving 0..range-1.
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(range));
        };
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 90; ++i) {
            // x and y are 0..99, w is 6..14, h is 5..11, and the grey level is 200..239.
            const int x = next(100), y = next(100), w = 6 + next(9), h = 5 + next(7);
            const int g = 200 + next(40);
            // Drawn again one tile over wherever a pebble crosses an edge, so tiles join.
            for (int dx : {-100, 0, 100})
                for (int dy : {-100, 0, 100}) {
                    // Each pebble is drawn at nine offsets of 100. A pebble at x 97 and 10 wide
                    // also lands at x -3, so the part that runs off the right edge shows again at
                    // the left.
                    const QRectF r(x + dx, y + dy, w, h);
                    // The shadow is 30 levels darker and shifted 0.8 pixels; the face is drawn
                    // over it.
                    p.setBrush(QColor(g - 30, g - 30, g - 28));
                    p.drawEllipse(r.translated(0.8, 0.8));
                    p.setBrush(QColor(g, g, g + 3));
                    p.drawEllipse(r);
                }
        }
    }, QColor(0xe4, 0xe4, 0xe2)));
}

int main(int argc, char** argv)
{
    // Painting text with QFont in Dollar needs a GUI application object.
    QGuiApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // mkpath creates the output folder and any missing parents.
    QDir().mkpath(g_out);
    // The call order sets the order of the entries in the resource list.
    Buttons();
    Arrows();
    Cursors();
    Skins();
    TreeIcons();
    Emblems();
    Textures();
    Dollar();
    SummaryBar();
    // The resource list, one file per picture, under the prefix the program loads from.
    QFile qrc(QDir(g_out).filePath(QStringLiteral("../images.qrc")));
    // On failure the pictures are already written; only the resource list is missing, and the exit
    // code is 1.
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    // With the prefix /brix, each picture is reached as :/brix/images/NAME.png.
    out << "<RCC>\n  <qresource prefix=\"/brix\">\n";
    for (const QString& f : g_written)
        out << "    <file>images/" << f << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return 0;
}
