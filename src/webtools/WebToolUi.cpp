// Shared pieces of the research windows.
#include "webtools/WebToolUi.h"

#include "core/ui/Effects.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"

#include <QAbstractSlider>
#include <QPainter>
#include <QPointer>
#include <QPixmap>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWidget>

namespace WebUi {

// Coordinates are in twips and are converted by MoveTwips.
void Place(QWidget *w, int left, int top, int width, int height)
{
    MoveTwips(w, left, top, width, height);
}

// Setting all three roles lets labels, buttons and edit text take the colour alike.
void SetTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void FixTwipsSize(QWidget *window, int width, int height)
{
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

// actionTriggered is emitted for user actions only, never by setValue, which is why a program move
// calls neither callback.
void OnUserScroll(QAbstractSlider *slider, const std::function<QString(int)> &tip,
                  const std::function<void(int)> &moved)
{
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, tip, moved](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        // The position the action leads to; the value follows right after this signal.
        const int position = slider->sliderPosition();
        if (moved)
            moved(position);
        if (!tip)
            return;
        // Any other slider anchors the tip at its centre; a QSlider anchors it at the handle's
        // top-right, computed at the new position because the value has not changed yet.
        QPoint at = slider->rect().center();
        if (auto *s = qobject_cast<QSlider *>(slider)) {
            QStyleOptionSlider opt;
            opt.initFrom(s);
            opt.orientation = s->orientation();
            opt.minimum = s->minimum();
            opt.maximum = s->maximum();
            opt.sliderPosition = position;
            opt.sliderValue = position;
            // This matches QSlider's own style option, where a vertical slider is drawn inverted
            // unless invertedAppearance is set.
            opt.upsideDown = s->invertedAppearance() != (s->orientation() == Qt::Vertical);
            at = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).topRight();
        }
        QToolTip::showText(slider->mapToGlobal(at), tip(position), slider);
    });
}

void TileBackground(QWidget *form, const QPixmap &picture)
{
    const int w = picture.width(), h = picture.height();
    // A zero-sized picture would never advance x or y, so the loops would not end.
    if (w <= 0 || h <= 0)
        return;
    // A QPainter on a widget works only inside that widget's paint event, so this must be called
    // from there.
    QPainter p(form);
    // Tiles start until past the far edge; for example, a width of 100 with 40-wide tiles draws at
    // x 0, 40 and 80.
    for (int x = 0; x <= form->width(); x += w)
        for (int y = 0; y <= form->height(); y += h)
            p.drawPixmap(x, y, picture);
}

void RollAndClose(QWidget *window)
{
    // The QPointer becomes null if events during the yield delete the window.
    QPointer<QWidget> guard(window);
    if (!RollUp(window))
        return; // rolling up already, or gone
    DoEvents();
    if (!Gone(guard))
        guard->close();
    // The second yield lets the close's own events run before returning.
    DoEvents();
}

} // namespace WebUi
