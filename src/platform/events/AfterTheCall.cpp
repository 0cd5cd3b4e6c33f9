// The screen reader's requests queued behind their calls, and the holds on their windows.
#include "platform/events/AfterTheCall.h"

#include "platform/events/PopupWayIn.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Hold;

// Every hold, one for each request whose work is still to run.
std::vector<const Hold *> g_holds;

// A hold on a window for as long as it lives, or until it is released.
class Hold
{
public:
    explicit Hold(QWidget *window) : m_window(window) { g_holds.push_back(this); }
    ~Hold() { Release(); }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    void Release() { std::erase(g_holds, this); }
    bool On(const QWidget *window) const { return m_window && m_window.data() == window; }

private:
    QPointer<QWidget> m_window;
};

// The window whose input reaches the control: its own, or through popups the window of the
// way in of the first.
QWidget *HomeWindow(const QWidget *control)
{
    QWidget *window = control->window();
    for (int popups = 0; popups < MostPopupsOnAWayIn; ++popups) {
        const QWidget *from = PopupWayIn(window);
        if (!from)
            break;
        window = from->window();
    }
    return window;
}

} // namespace

void RunAfterTheCall(const QWidget *control, std::function<void()> work)
{
    QObject *app = QCoreApplication::instance();
    if (!control || !app)
        return;
    // The hold goes with the queued call: released when the work starts, and when the call is
    // dropped unrun (the application ends first, deleting its queued calls).
    auto hold = std::make_shared<Hold>(HomeWindow(control));
    QMetaObject::invokeMethod(
        app,
        [hold, work = std::move(work)] {
            hold->Release();
            work();
        },
        Qt::QueuedConnection);
}

bool HeldForACall(const QWidget *window)
{
    return window && std::any_of(g_holds.begin(), g_holds.end(), [window](const Hold *h) { return h->On(window); });
}

bool ACallIsPending()
{
    return !g_holds.empty();
}
