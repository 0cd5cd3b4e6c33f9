// Handlers on the stack: held deletes and work that waits for the top level.
#include "platform/events/HandlerStack.h"

#include "platform/events/ClosingWindows.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

int g_depth = 0;                              // handlers on the stack
std::vector<QPointer<QObject>> g_held;        // deletes that wait for the outermost handler
bool g_waitingPosted = false;                 // a run of the waiting work is queued

struct Waiting
{
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Waiting> g_waiting;

// The objects whose delete waited, freed together by the event loop: the batch is itself
// released with deleteLater, so Qt's own rule of when a deferred delete may run (not inside
// the loop level that asked for it) holds for them too, and a test that sends the posted
// deferred deletes frees them as it would have.
class HeldDeletes : public QObject
{
public:
    explicit HeldDeletes(std::vector<QPointer<QObject>> objects) : m_objects(std::move(objects)) {}
    ~HeldDeletes() override
    {
        for (const QPointer<QObject> &object : m_objects)
            delete object.data(); // one gone with its parent meanwhile is null here
    }

private:
    std::vector<QPointer<QObject>> m_objects;
};

void RunWaitingWork();

void PostWaitingWork()
{
    if (g_waiting.empty() || g_waitingPosted || !QCoreApplication::instance())
        return;
    g_waitingPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &RunWaitingWork, Qt::QueuedConnection);
}

// The queued call runs as a handler of its own; should it come inside a yield after all
// (the event loop that ran it was a nested one), the work waits for the next top level.
void RunWaitingWork()
{
    g_waitingPosted = false;
    while (!g_waiting.empty() && AtTopLevel()) {
        Waiting next = std::move(g_waiting.front());
        g_waiting.erase(g_waiting.begin());
        if (next.context)
            next.work();
    }
}

// The outermost handler has returned.
void AtOutermostEnd()
{
    CheckHiddenWindows();
    if (!g_held.empty() && QCoreApplication::instance())
        (new HeldDeletes(std::exchange(g_held, {})))->deleteLater();
    PostWaitingWork();
}

// Qt marks an object once a deferred delete has been posted for it and never clears the
// mark while the object lives; the mark is on the object's data, which QObject keeps
// protected. It tells a close whose delete is still queued, as well as one held here.
struct ObjectData : QObject
{
    static bool DeleteLaterCalled(const QObject *object)
    {
        return (object->*&ObjectData::d_ptr)->deleteLaterCalled;
    }
};

} // namespace

HandlerScope::HandlerScope()
{
    ++g_depth;
}

HandlerScope::~HandlerScope()
{
    if (--g_depth == 0)
        AtOutermostEnd();
}

// Widgets are held: a window and everything in it is what a handler keeps across its
// yields. Other objects (a transfer's socket, an opener's process, Qt's own helpers) go as Qt
// lets them: no handler of the program holds one across a yield, and held they would keep
// their buffers (some 10 KB a socket) until a long update run ends. A batch of held deletes
// is held again, so that it never frees a window inside a handler that started later.
// A window held is closing: from now on only its memory waits (platform/events/ClosingWindows.h).
bool HoldDeferredDelete(QObject *receiver)
{
    if (g_depth == 0 || !receiver || !(receiver->isWidgetType() || dynamic_cast<HeldDeletes *>(receiver)))
        return false;
    if (std::find(g_held.begin(), g_held.end(), receiver) == g_held.end())
        g_held.emplace_back(receiver);
    if (receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow())
        RetireWindow(static_cast<QWidget *>(receiver));
    return true;
}

bool AtTopLevel()
{
    return g_depth <= 1;
}

void RunAtTopLevel(QObject *context, std::function<void()> work)
{
    if (AtTopLevel()) {
        if (context)
            work();
        return;
    }
    g_waiting.push_back({QPointer<QObject>(context), std::move(work)});
}

bool DeletePending(const QObject *object)
{
    return object && ObjectData::DeleteLaterCalled(object);
}

int HeldDeleteCount()
{
    return int(std::count_if(g_held.begin(), g_held.end(), [](const QPointer<QObject> &o) { return !o.isNull(); }));
}
