// Closing windows: retired from their close on, and the events that would make them act
// dropped where events are delivered.
#include "platform/events/ClosingWindows.h"

#include "platform/controls/TextToSpeech.h"
#include "platform/events/AfterTheCall.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/PopupWayIn.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"

#include <QAbstractSocket>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The mark of a window retired once.
const char *const RetiredKey = "_brix_retired";

// The mark of a window that is leaving.
const char *const LeavingKey = "_brix_leaving";

// Takes the leaving mark off a window the program shows again.
class LeavingWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            watched->setProperty(LeavingKey, QVariant());
            watched->removeEventFilter(this);
        }
        return false;
    }
};

LeavingWatch *TheLeavingWatch()
{
    static QPointer<LeavingWatch> watch;
    if (!watch)
        watch = new LeavingWatch(QCoreApplication::instance());
    return watch;
}

// Windows retired before their delete was asked for: a close accepted to free the window,
// whose delete Qt asks for right after hiding it.
std::vector<QPointer<QWidget>> g_retiredAhead;

// Windows hidden while a handler runs, before their delete was asked for: a handler that
// lets its window go hides it, then asks for its delete, and may yield in between or after.
std::vector<QPointer<QWidget>> g_hidden;

bool Contains(const std::vector<QPointer<QWidget>> &list, const QWidget *window)
{
    return std::any_of(list.begin(), list.end(), [window](const QPointer<QWidget> &w) { return w.data() == window; });
}

// The widget an object belongs to: the nearest widget among it and its parents (a timer, a
// socket or an action belongs to the widget that owns it).
const QWidget *WidgetOf(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<const QWidget *>(o);
    return nullptr;
}

// Events by which a window acts, in two kinds: what the user gives it (input of every kind:
// keys, mouse, wheel, touch, hover, context menu; shortcuts, typed text, drops), and its
// timers.
enum class Acts { Not, ByInput, ByTimer };

Acts HowItActs(const QEvent *event)
{
    if (event->isInputEvent())
        return Acts::ByInput;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return Acts::ByInput;
    case QEvent::Timer:
        return Acts::ByTimer;
    default:
        return Acts::Not;
    }
}

// True when the window takes nothing from the user: it is leaving, or held for a screen
// reader's request still to run (platform/events/AfterTheCall.h).
bool TakesNothing(const QWidget *window)
{
    return WindowLeaving(window) || HeldForACall(window);
}

// True when input to the widget would reach a window that takes nothing: its own, or for a
// control of a popup, the window of the popup's way in (a completer's list is its field's).
bool InputReachesAWindowThatTakesNothing(const QWidget *widget)
{
    int popups = 0;
    for (const QWidget *window = widget->window(); window;) {
        if (TakesNothing(window))
            return true;
        const QWidget *from = PopupWayIn(window);
        if (!from || ++popups > MostPopupsOnAWayIn)
            return false;
        window = from->window();
    }
    return false;
}

// Closes the open popups whose way in lies in the window, once the event that marked it is
// through: a popup holds the keyboard and the mouse, and one left open keeps them from every
// other window while its own window takes nothing.
void ClosePopupsOf(const QWidget *window)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!IsPopup(w) || !w->isVisible() || !LiesWithin(w, window))
            continue;
        QMetaObject::invokeMethod(
            w,
            [popup = QPointer<QWidget>(w)] {
                if (popup && popup->isVisible())
                    popup->close();
            },
            Qt::QueuedConnection);
    }
}

// Retires the hidden windows whose delete has been asked for since; forgets those shown again
// or gone.
void LookAtHidden()
{
    const auto settled = [](const QPointer<QWidget> &w) { return !w || w->isVisible() || DeletePending(w); };
    if (std::none_of(g_hidden.begin(), g_hidden.end(), settled))
        return; // the usual case while a hidden window stays: nothing to do, nothing allocated
    // Retiring delivers events, which come back here: the list is taken first.
    std::vector<QPointer<QWidget>> hidden = std::exchange(g_hidden, {});
    for (const QPointer<QWidget> &w : hidden) {
        if (!w || w->isVisible())
            continue;
        if (DeletePending(w))
            RetireWindow(w);
        else
            g_hidden.push_back(w);
    }
}

// Runs stop on each of the window's objects of one kind. What a stop sets off (a socket's
// state change, a transfer's end, a control's change of state) runs the program's handlers,
// which may delete other objects of the window, or the window: each is held in a guard and
// skipped once gone.
template <class T, class Stop>
void StopEach(const QPointer<QWidget> &window, Stop stop)
{
    if (!window)
        return;
    const QList<T *> found = window->findChildren<T *>();
    std::vector<QPointer<T>> objects(found.begin(), found.end());
    for (const QPointer<T> &object : objects)
        if (object)
            stop(object.data());
}

} // namespace

bool WindowClosing(const QWidget *window)
{
    return window && (DeletePending(window) || (!g_retiredAhead.empty() && Contains(g_retiredAhead, window)));
}

void MarkLeaving(QWidget *window)
{
    if (!window || window->property(LeavingKey).toBool())
        return;
    window->setProperty(LeavingKey, true);
    window->installEventFilter(TheLeavingWatch());
    ClosePopupsOf(window);
}

bool WindowLeaving(const QWidget *window)
{
    return window && (window->property(LeavingKey).toBool() || WindowClosing(window));
}

void RetireWindow(QWidget *window)
{
    if (!window || window->property(RetiredKey).isValid())
        return;
    window->setProperty(RetiredKey, true);
    if (!DeletePending(window))
        g_retiredAhead.emplace_back(window);
    const QPointer<QWidget> guard(window);
    // A disabled window refuses a screen reader's press, toggle and text as it refuses keys
    // and clicks; its own windows (its boxes excepted, which the modal lock lets act) and its
    // menus' items go with it.
    window->setEnabled(false);
    StopEach<QAction>(guard, [](QAction *action) { action->setEnabled(false); });
    StopEach<QTimer>(guard, [](QTimer *timer) { timer->stop(); });
    StopEach<Winsock>(guard, [](Winsock *socket) { socket->Close(); });
    StopEach<QAbstractSocket>(guard, [](QAbstractSocket *socket) { socket->abort(); });
    StopEach<Inet>(guard, [](Inet *transfer) { transfer->Cancel(); });
    StopEach<TextToSpeech>(guard, [](TextToSpeech *speech) { speech->TtsStop(); });
}

bool RefusedByClosingWindow(QObject *receiver, QEvent *event)
{
    if (!g_hidden.empty())
        LookAtHidden();
    if (!receiver)
        return false;
    if (event->type() == QEvent::Close && event->spontaneous() && receiver->isWidgetType()) {
        // The window system's close (the title bar, Alt+F4) of a window already on its way
        // out: the close that runs goes on, and the window stays until it ends. So for a
        // window held for a request: the request came first. The program's own close comes
        // to the window as no spontaneous event.
        auto *window = static_cast<QWidget *>(receiver);
        if (!window->isWindow() || !TakesNothing(window))
            return false;
        event->ignore();
        return true;
    }
    const Acts acts = HowItActs(event);
    if (acts == Acts::Not)
        return false;
    const QWidget *widget = WidgetOf(receiver);
    if (!widget)
        return false;
    // A leaving window's own timers still run: the close under way may wait on them (the
    // bound of a goodbye to a server).
    if (acts == Acts::ByTimer)
        return WindowClosing(widget->window());
    return InputReachesAWindowThatTakesNothing(widget);
}

void AfterDelivery(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Close && type != QEvent::Hide) || !receiver || !receiver->isWidgetType())
        return;
    auto *window = static_cast<QWidget *>(receiver);
    if (!window->isWindow() || window->property(RetiredKey).isValid())
        return;
    if (type == QEvent::Close) {
        // Accepted, a window that goes when closed is hidden and its delete asked for next.
        if (event->isAccepted() && (window->testAttribute(Qt::WA_DeleteOnClose) || DeletePending(window)))
            RetireWindow(window);
    } else if (DeletePending(window)) {
        RetireWindow(window);
    } else if (!Contains(g_hidden, window)) {
        g_hidden.emplace_back(window);
    }
}

void CheckHiddenWindows()
{
    LookAtHidden();
    g_hidden.clear();
    std::erase_if(g_retiredAhead, [](const QPointer<QWidget> &w) { return !w || DeletePending(w); });
}
