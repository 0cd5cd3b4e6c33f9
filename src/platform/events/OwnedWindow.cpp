// Owned windows as dialog-type windows: X11 window managers learn the owner only from the
// transient-for hint, which Qt gives to dialog-type windows and not to plain ones. Such a
// manager iconifies an owned window with its whole owner group, so an owned window's own
// minimise is undone for the others here.
#include "platform/events/OwnedWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// Windows minimised within this time of each other went down in one stroke of the manager.
constexpr qint64 SameMinimiseMs = 1500;
// How long a minimised window is waited for to come back before the rest is done anyway.
constexpr int ComeBackPollMs = 20;
constexpr int ComeBackTries = 250;

bool BecameMinimised(const QWidget* w, const QEvent* e)
{
    return e->type() == QEvent::WindowStateChange && (w->windowState() & Qt::WindowMinimized)
           && !(static_cast<const QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized);
}

// Which top-level window was activated last, and when each one was last minimised.
class WindowWatch : public QObject
{
public:
    QPointer<QWidget> lastActive;
    struct Minimised
    {
        QPointer<QWidget> window;
        qint64 at;
    };
    QList<Minimised> minimised;
    QElapsedTimer clock;

    WindowWatch()
    {
        clock.start();
        lastActive = QApplication::activeWindow();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow())
            return false;
        if (e->type() == QEvent::WindowActivate) {
            lastActive = w;
        } else if (BecameMinimised(w, e)) {
            minimised.removeIf([w](const Minimised& m) { return !m.window || m.window == w; });
            minimised.append({w, clock.elapsed()});
        }
        return false;
    }
};

WindowWatch* g_watch = nullptr;

WindowWatch* Watch()
{
    if (!g_watch && qApp) {
        g_watch = new WindowWatch;
        g_watch->setParent(qApp);
        qApp->installEventFilter(g_watch);
    }
    return g_watch;
}

// Takes a window out of the minimised state and leaves the rest of its state (maximised) as
// it was.
void Unminimise(QWidget* w)
{
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

// Sits on an owned window and turns the minimise of its own title-bar button into instead().
class MinimiseInstead : public QObject
{
public:
    MinimiseInstead(QWidget* window, std::function<void()> instead)
        : QObject(window), m_window(window), m_instead(std::move(instead))
    {
        setObjectName(QStringLiteral("MinimiseInstead"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_window || m_busy || !BecameMinimised(m_window, e))
            return false;
        // The manager's minimise button activates its window before it minimises it; when
        // another window (the owner) was active, the minimise began there.
        WindowWatch* watch = Watch();
        if (!watch || watch->lastActive != m_window)
            return false;
        m_busy = true;
        m_since = watch->clock.elapsed() - SameMinimiseMs;
        // Not from inside the state change: the manager is still minimising the others.
        QTimer::singleShot(0, this, [this] {
            Unminimise(m_window);
            m_tries = 0;
            WaitForWindow();
        });
        return false;
    }

private:
    void WaitForWindow()
    {
        QWindow* handle = m_window->windowHandle();
        const bool back = !m_window->isMinimized() && handle && handle->isExposed();
        if (!back && ++m_tries < ComeBackTries) {
            QTimer::singleShot(ComeBackPollMs, this, [this] { WaitForWindow(); });
            return;
        }
        // A manager that brings back the whole group has done so by now; others get each
        // window of the same minimise back here.
        if (WindowWatch* watch = Watch())
            for (const auto& m : watch->minimised)
                if (m.window && m.window != m_window && m.at >= m_since && m.window->isMinimized())
                    Unminimise(m.window);
        m_busy = false;
        if (m_instead)
            m_instead();
    }

    QWidget* m_window;
    std::function<void()> m_instead;
    bool m_busy = false;
    qint64 m_since = 0;
    int m_tries = 0;
};

} // namespace

Qt::WindowFlags OwnedWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

void SetWindowOwner(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    const bool shown = window->isVisible();
    window->setParent(owner, owner ? OwnedWindowFlags() : Qt::WindowFlags(Qt::Window));
    if (shown)
        window->show(); // a new parent hides the window
}

void SetMinimiseInstead(QWidget* window, std::function<void()> instead)
{
    if (!window || !Watch())
        return;
    for (QObject* old : window->findChildren<QObject*>(QStringLiteral("MinimiseInstead"), Qt::FindDirectChildrenOnly))
        delete old;
    new MinimiseInstead(window, std::move(instead));
}
