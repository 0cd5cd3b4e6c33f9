// Roll-up close, tinted background and the arrangement of rolled-up strips.
#include "core/ui/Effects.h"

#include "core/ErrorLog.h"
#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"

#include <QApplication>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

std::function<int()> g_tickerTop;

// The mark of a window that is rolling up to close; a new showing of the window clears it.
const char* const RollingKey = "_brix_rollingUp";

// Top-level windows in the order they were first shown.
class OpenOrder : public QObject
{
public:
    QList<QPointer<QWidget>> windows;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && !contains(w))
                windows.append(w);
            // Shown again by the program (a dialog kept for reuse): it may roll up again.
            if (w->isWindow() && !e->spontaneous() && w->property(RollingKey).isValid())
                w->setProperty(RollingKey, QVariant());
        }
        return false;
    }

    bool contains(const QWidget* w) const
    {
        for (const auto& p : windows)
            if (p == w)
                return true;
        return false;
    }
};

OpenOrder* g_order = nullptr;

QList<QWidget*> OpenWindows()
{
    QList<QWidget*> out;
    if (g_order)
        for (const auto& p : g_order->windows)
            if (p && p->isVisible())
                out << p;
    // Windows shown before tracking began follow in the application's order.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !out.contains(w))
            out << w;
    return out;
}

} // namespace

void TrackOpenWindows()
{
    if (g_order || !qApp)
        return;
    g_order = new OpenOrder;
    g_order->setParent(qApp);
    qApp->installEventFilter(g_order);
}

void SetTickerTopHook(std::function<int()> hook)
{
    g_tickerTop = std::move(hook);
}

bool RollingUp(const QWidget* form)
{
    return form && form->property(RollingKey).toBool();
}

bool RollUp(QWidget* window)
{
    // The fixed border only keeps the user from resizing; the animation must shrink it.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return RollWindow(window, 25);
}

bool RollWindow(QWidget* form, int steps)
{
    TrackOpenWindows();
    if (!form || RollingUp(form))
        return false;
    form->setProperty(RollingKey, true);
    // The window goes once rolled up: from the roll's first step no accessor hands it out
    // again, so a reopen meanwhile makes a new window rather than getting this one back.
    MarkLeaving(form);
    if (form->isMaximized())
        return true;
    if (steps <= 0) {
        LogError(QStringLiteral("Division by zero"), 11, QStringLiteral("Misc"), QStringLiteral("Misc_RollWindow"));
        return true;
    }
    const int heightStep = int(std::nearbyint(double(TwipsHeight(form)) / steps));
    QPointer<QWidget> guard(form);
    for (int i = 1; i < steps; ++i) {
        MoveTwips(form, TwipsLeft(form), TwipsTop(form), TwipsWidth(form), TwipsHeight(form) - heightStep);
        DoEvents();
        if (Gone(guard))
            return false; // closed while we yielded
    }
    return true;
}

void TintForm(QWidget* form, quint32 colour)
{
    if (!form)
        return;
    QPointer<QWidget> guard(form);
    form->hide();
    DoEvents();
    if (Gone(guard))
        return;
    QImage shot;
    if (QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
        const QRect outer = form->frameGeometry();
        shot = screen->grabWindow(0, outer.x(), outer.y(), form->width(), form->height()).toImage();
    }
    form->show();
    if (shot.isNull())
        return;
    // Mask pen: every pixel becomes the pixel AND the colour.
    shot = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb mask = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)) | 0xFF000000u;
    for (int y = 0; y < shot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            line[x] &= mask;
    }
    QPalette pal = form->palette();
    pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(shot)));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    form->update();
}

namespace {
// The sides of a window's frame. Right after the window manager has resized a window, Qt
// reports it for a moment without a frame; the sides seen last are used then, so that a
// window is measured and placed the same whatever the manager is doing at the time.
QMargins FrameSides(QWidget* w)
{
    static const char* const seenKey = "_brix_frameSides";
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    const bool sane = m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    if (sane && !m.isNull()) {
        w->setProperty(seenKey, QVariant::fromValue(m));
        return m;
    }
    const QVariant seen = w->property(seenKey);
    return seen.isValid() ? seen.value<QMargins>() : QMargins();
}
} // namespace

void ArrangeMinimized(QWidget* /*form*/)
{
    TrackOpenWindows();
    const int tickerTop = g_tickerTop ? g_tickerTop() : 0;
    int n = 0;
    int nextLeft = 0; // twips: the right edge of the strip placed before
    for (QWidget* w : OpenWindows()) {
        const QString name = w->objectName();
        if (name != QLatin1String("Zoom") && name != QLatin1String("Properties"))
            continue;
        // Measured by the inside the program gave the window and the frame's settled sides,
        // never by a frame Qt holds while the manager changes the window.
        const QMargins sides = w->isWindow() ? FrameSides(w) : QMargins();
        const QRect inner = w->geometry();
        const int outerWidth = PixelsToTwips(inner.width() + sides.left() + sides.right());
        if (outerWidth >= 3000)
            continue;
        if (n > 34)
            break;
        // Five strips to a row, rows 450 twips apart from 700 twips below the ticker; each
        // strip follows the one placed before it.
        const int top = tickerTop + 700 + 450 * (n / 5);
        const int left = n % 5 == 0 ? 0 : nextLeft;
        w->setGeometry(QRect(QPoint(TwipsToPixels(left) + sides.left(), TwipsToPixels(top) + sides.top()), inner.size()));
        nextLeft = left + outerWidth;
        // A strip stays in sight: no full-size window, a restored one included, covers it.
        w->raise();
        ++n;
    }
}
