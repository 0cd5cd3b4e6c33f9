// Event delivery guarded against run-time errors escaping a handler, counted as a handler on
// the stack, and closed to the windows that are closing.
#include "platform/events/GuardedApplication.h"

#include "platform/access/AccessGate.h"
#include "platform/access/AppAccess.h"
#include "platform/access/FieldAccess.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/ModalLock.h"
#include "platform/runtime/VbError.h"

#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {

std::function<void(const VbError &, const QString &)> g_reporter;

QString NameOf(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // After Qt's own accessibility factories, so that the program's are asked first.
    UseFieldAccess();
    UseAppAccess();
    // Last, so that it is asked before all of them: every widget's interface passes the gate.
    UseAccessGate();
    StartModalLock();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Only the program's own thread runs handlers that yield.
    if (QThread::currentThread() != thread())
        return Deliver(receiver, event);
    if (event->type() == QEvent::DeferredDelete && HoldDeferredDelete(receiver))
        return true;
    // A closing window takes no key, click, shortcut or timer, whoever still holds it; a
    // leaving one, or one held for a screen reader's request still to run, no input.
    if (RefusedByClosingWindow(receiver, event))
        return true;
    // A close or a hide may be a window going: it is looked at once delivered.
    QPointer<QObject> closedOrHidden;
    if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
        closedOrHidden = receiver;
    const HandlerScope delivery;
    const bool result = Deliver(receiver, event);
    if (closedOrHidden)
        AfterDelivery(closedOrHidden, event);
    return result;
}

bool GuardedApplication::Deliver(QObject *receiver, QEvent *event)
{
    if (!g_reporter)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const VbError &e) {
        const auto reporter = g_reporter; // the reporter may show a box that delivers events
        reporter(e, HandlerLabel(receiver));
        return true;
    }
}

void SetUncaughtErrorReporter(std::function<void(const VbError &, const QString &)> reporter)
{
    g_reporter = std::move(reporter);
}

QString HandlerLabel(const QObject *receiver)
{
    if (!receiver)
        return {};
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    const QWidget *window = widget ? widget->window() : nullptr;
    if (!window || window == widget)
        return NameOf(receiver);
    return NameOf(window) + QLatin1Char('_') + NameOf(receiver);
}
