// The gate of the screen reader's actions, and the popups that close with their window.
#include "platform/access/AccessGate.h"

#include "platform/access/ButtonPress.h"
#include "platform/access/GatedAccess.h"
#include "platform/events/AfterTheCall.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/ModalLock.h"
#include "platform/events/PopupWayIn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// A popup holds the keyboard and the mouse while it shows. One that no click could reach (it
// is disabled, or its way in is: the control it opened from is disabled or hidden, its window
// leaving or locked under a box) keeps the keyboard from every other window and does nothing
// with what it takes, until a click outside closes it. A window retired or locked under a box
// is disabled, and its popups with it (they are its children): such a popup is closed, and so
// is one that opens on such a window by any route (a popup made once its window was disabled
// is not disabled itself: its way in tells). It is closed once the event that showed or
// disabled it is through (a window must not be hidden inside its own show).
class PopupWatch : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::EnabledChange || e->type() == QEvent::Show) && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (IsPopup(w) && Stuck(w))
                QMetaObject::invokeMethod(
                    w,
                    [popup = QPointer<QWidget>(w)] {
                        if (popup && Stuck(popup))
                            popup->close();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    static bool Stuck(const QWidget* popup) { return popup->isVisible() && !UserCouldReach(popup); }
};

} // namespace

bool UserCouldReach(const QWidget* control)
{
    if (!control || !control->isVisible())
        return false;
    // Enabled, in a window that is not leaving nor held for a screen reader's request still to
    // run (platform/events/AfterTheCall.h); a popup's way in is the control it opened
    // from, which shows and is enabled too. A window that only owns a popup (the main window
    // owns the tray icon's menu) need not show.
    int popups = 0;
    for (const QWidget* w = control;;) {
        if (!w->isEnabled())
            return false;
        const QWidget* window = w->window();
        if (WindowLeaving(window) || HeldForACall(window))
            return false;
        const QWidget* from = PopupWayIn(window);
        if (!from)
            break;
        if ((!from->isWindow() && !from->isVisible()) || ++popups > MostPopupsOnAWayIn)
            return false;
        w = from;
    }
    // Within the box by the way in: a completer's list in a modal dialog is the dialog's.
    const QWidget* top = TopModalWindow();
    return !top || LiesWithin(control, top);
}

void UseAccessGate()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    UseGatedAccess();
    UseButtonPress();
    auto* watch = new PopupWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}
