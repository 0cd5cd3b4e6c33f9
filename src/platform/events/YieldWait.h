// Waits that keep the event loop running. Each ends when what it waits for has come, when
// the window it works for closes (by any route: hidden, released while still shown, or gone)
// and when the program quits, so that no wait outlives its window or keeps a quitting program
// running.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEventLoop;

// Why a wait ended.
enum class WaitEnd {
    Done,     // what it waited for has come
    Closed,   // the window it works for closed or went away
    Quitting, // the program quits
    TimedOut, // its bound passed
};

class YieldWait : public QObject
{
public:
    // window: the window the wait works for, or null. It counts as closed once it has been
    // shown and is hidden again (a close by any route hides it, also when freeing it waits
    // for later), once it is closing, shown or not (its delete asked for, or retired:
    // platform/events/ClosingWindows.h), or once it is gone.
    explicit YieldWait(QWidget *window = nullptr);
    ~YieldWait() override;
    YieldWait(const YieldWait &) = delete;
    YieldWait &operator=(const YieldWait &) = delete;

    // A signal after which what the wait waits for may have come: it looks again at once.
    template <typename Sender, typename Signal>
    void WakeOn(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, &YieldWait::Wake);
    }

    // Yields until done() holds, the window closes, the program quits or timeoutMs has passed
    // (no bound when negative). done() is asked before each turn; a turn lasts at most pollMs,
    // so a state that no signal announces is seen as well.
    WaitEnd Until(const std::function<bool()> &done, qint64 timeoutMs = -1, int pollMs = 100);

    // One pass of the event loop, for a loop that works between its yields (an animation).
    // False when that loop is to end: its window closed or the program quits.
    bool Yield();

    // The window the wait works for, while it is there.
    QWidget *Window() const { return m_window; }
    // The window closed, is closing or went away.
    bool WindowClosed() const;
    // The program quits: its exit routine has begun, or the application's loop was told to end.
    bool Quitting() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Wake();

    QPointer<QWidget> m_window;
    bool m_hasWindow = false;
    bool m_shown = false;
    bool m_told = false; // the application's loop was told to end while we waited
    QEventLoop *m_loop = nullptr;
    bool m_woken = false;
};
