// Twips conversions and widget placement in twips.
#include "platform/controls/Twips.h"

#include <QWidget>
#include <cmath>

// Both axes use the one fixed TwipsPerPixel, so X and Y never differ, whatever the screen's
// density.
int TwipsPerPixelX() { return TwipsPerPixel; }
int TwipsPerPixelY() { return TwipsPerPixel; }

// Rounds to the nearest pixel, halves away from zero: 7 twips is 0.47 pixels and gives 0, 8 twips
// is 0.53 and gives 1.
int TwipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
int PixelsToTwips(double pixels) { return int(std::lround(pixels * TwipsPerPixel)); }

// Top-level windows are placed by their frame, children by their geometry in the parent.
static QRect outerRect(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry() : w->geometry();
}

// A null widget measures 0 on every side.
int TwipsLeft(const QWidget* w) { return w ? PixelsToTwips(outerRect(w).x()) : 0; }
int TwipsTop(const QWidget* w) { return w ? PixelsToTwips(outerRect(w).y()) : 0; }
int TwipsWidth(const QWidget* w) { return w ? PixelsToTwips(outerRect(w).width()) : 0; }
int TwipsHeight(const QWidget* w) { return w ? PixelsToTwips(outerRect(w).height()) : 0; }

void MoveTwips(QWidget* w, int left, int top, int width, int height)
{
    if (!w)
        return;
    const int x = TwipsToPixels(left), y = TwipsToPixels(top);
    // A negative width or height ends up as zero pixels.
    int wpx = std::max(0, TwipsToPixels(width)), hpx = std::max(0, TwipsToPixels(height));
    if (w->isWindow()) {
        // The program measures windows with their frame; Qt sizes the client area.
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        // The requested size includes the frame, so the frame's extra is taken off the client
        // size: 6000 twips is 400 pixels, and with a frame 8 pixels wider than the client the
        // client gets 392.
        wpx = std::max(0, wpx - (frame.width() - inner.width()));
        hpx = std::max(0, hpx - (frame.height() - inner.height()));
        w->move(x, y);
        w->resize(wpx, hpx);
    } else {
        w->setGeometry(x, y, wpx, hpx);
    }
}

// Each setter reads the other three values back in twips and passes them to MoveTwips unchanged;
// whole pixels convert to multiples of 15 and back exactly.
void SetTwipsLeft(QWidget* w, int twips)
{
    if (w) MoveTwips(w, twips, TwipsTop(w), TwipsWidth(w), TwipsHeight(w));
}
void SetTwipsTop(QWidget* w, int twips)
{
    if (w) MoveTwips(w, TwipsLeft(w), twips, TwipsWidth(w), TwipsHeight(w));
}
void SetTwipsWidth(QWidget* w, int twips)
{
    if (w) MoveTwips(w, TwipsLeft(w), TwipsTop(w), twips, TwipsHeight(w));
}
void SetTwipsHeight(QWidget* w, int twips)
{
    if (w) MoveTwips(w, TwipsLeft(w), TwipsTop(w), TwipsWidth(w), twips);
}
