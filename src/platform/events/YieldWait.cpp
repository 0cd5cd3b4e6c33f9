// A wait's turns on a local event loop, and what ends them.
#include "platform/events/YieldWait.h"

#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <utility>

YieldWait::YieldWait(QWidget *window) : m_window(window), m_hasWindow(window != nullptr)
{
    if (!window)
        return;
    m_shown = window->isVisible();
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &YieldWait::Wake);
}

YieldWait::~YieldWait()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool YieldWait::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show)
            m_shown = true;
        // A window released while shown stays shown until it is freed, which waits for the
        // handlers under the wait; its retire disables it, and that is when it goes.
        else if (event->type() == QEvent::Hide || (event->type() == QEvent::EnabledChange && WindowClosing(m_window)))
            Wake();
    }
    return QObject::eventFilter(watched, event);
}

void YieldWait::Wake()
{
    if (!m_loop)
        return;
    m_woken = true;
    m_loop->quit();
}

bool YieldWait::WindowClosed() const
{
    return m_hasWindow && (!m_window || (m_shown && !m_window->isVisible()) || WindowClosing(m_window));
}

bool YieldWait::Quitting() const
{
    return m_told || ProgramQuitting();
}

WaitEnd YieldWait::Until(const std::function<bool()> &done, qint64 timeoutMs, int pollMs)
{
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        if (done())
            return WaitEnd::Done;
        if (WindowClosed())
            return WaitEnd::Closed;
        if (Quitting())
            return WaitEnd::Quitting;
        if (deadline.hasExpired())
            return WaitEnd::TimedOut;

        QEventLoop loop;
        QTimer turn;
        turn.setSingleShot(true);
        bool turnEnded = false;
        connect(&turn, &QTimer::timeout, &loop, [&] {
            turnEnded = true;
            loop.quit();
        });
        const int slice = std::max(1, pollMs);
        const qint64 left = deadline.remainingTime(); // -1: no bound
        turn.start(int(left < 0 ? slice : std::clamp<qint64>(left, 1, slice)));
        // A wait started inside another one's turn keeps that one's loop for afterwards.
        QEventLoop *outer = std::exchange(m_loop, &loop);
        const bool outerWoken = std::exchange(m_woken, false);
        loop.exec();
        const bool woken = m_woken;
        m_loop = outer;
        m_woken = outerWoken;
        // Nothing of ours ended the turn: the application's loop was told to end, which ends
        // every local loop at once and each new one straight away.
        if (!turnEnded && !woken)
            m_told = true;
    }
}

bool YieldWait::Yield()
{
    DoEvents();
    return !WindowClosed() && !Quitting();
}
