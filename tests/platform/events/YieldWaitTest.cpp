// A yielding wait ends when what it waits for has come, when its window closes by any route
// (a close, a plain hide, released while still shown, freed), when the program quits (its exit
// routine, or the application's loop told to end) and at its bound; a loop that yields per
// step ends likewise. Each waits as a handler of the program does, with a handler on the stack
// (a window released meanwhile is then held, still shown, until the handler has returned).
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/YieldWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Trigger
{
    const char *name;
    std::function<void(QPointer<QWidget> &window, bool &done)> act;
    WaitEnd expected;
    // Seen only at a turn's end unless a signal wakes the wait (what it waits for, announced
    // by the signal the caller gives WakeOn; the exit routine's mark, which the program's quit
    // follows with the end of the application's loop). Every other trigger wakes it by itself.
    bool told = false;
};

const QList<Trigger> &Triggers()
{
    static const QList<Trigger> triggers = {
        {"done", [](QPointer<QWidget> &, bool &done) { done = true; }, WaitEnd::Done, true},
        // The title bar, Alt+F4 and a screen reader all close a window through its close event.
        {"closed", [](QPointer<QWidget> &w, bool &) { w->close(); }, WaitEnd::Closed},
        {"hidden", [](QPointer<QWidget> &w, bool &) { w->hide(); }, WaitEnd::Closed},
        {"freed", [](QPointer<QWidget> &w, bool &) { delete w.data(); }, WaitEnd::Closed},
        {"released while shown", [](QPointer<QWidget> &w, bool &) { w->deleteLater(); }, WaitEnd::Closed},
        {"exit routine", [](QPointer<QWidget> &, bool &) { MarkProgramQuitting(); }, WaitEnd::Quitting, true},
        {"application loop ended", [](QPointer<QWidget> &, bool &) { QCoreApplication::exit(0); }, WaitEnd::Quitting},
    };
    return triggers;
}

class YieldWaitTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ResetProgramQuitting();
        delete m_window.data();
    }

    // The application's loop, told to end outside it, leaves every later local loop ending
    // at once until the application's own loop has run: run it briefly.
    static void ClearApplicationQuit()
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }

    QWidget *ShownWindow()
    {
        m_window = new QWidget;
        m_window->show();
        return m_window;
    }

    QPointer<QWidget> m_window;
};

} // namespace

// A turn is long (30 s) and the bound longer: each trigger must end the wait by itself, and
// wake it unless it is one the wait is told of.
TEST_F(YieldWaitTest, EachTriggerEndsTheWaitAtOnce)
{
    for (const Trigger &t : Triggers()) {
        SCOPED_TRACE(t.name);
        ResetProgramQuitting();
        const HandlerScope handler;
        YieldWait wait(ShownWindow());
        QTimer source;
        source.setSingleShot(true);
        bool done = false;
        if (t.told)
            wait.WakeOn(&source, &QTimer::timeout);
        QObject::connect(&source, &QTimer::timeout, [&] { t.act(m_window, done); });
        source.start(30);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(wait.Until([&] { return done; }, 60000, 30000), t.expected);
        EXPECT_LT(clock.elapsed(), 10000);
        if (QString::fromLatin1(t.name) == QLatin1String("released while shown")) {
            // Ended by its release, not by its freeing: that waits for the handler.
            ASSERT_FALSE(m_window.isNull());
            EXPECT_TRUE(m_window->isVisible());
        }
        if (t.expected == WaitEnd::Quitting) {
            // Any later wait ends at once as well, with no turn of its own.
            YieldWait later;
            clock.restart();
            EXPECT_EQ(later.Until([] { return false; }, 60000, 30000), WaitEnd::Quitting);
            EXPECT_LT(clock.elapsed(), 10000);
        }
        if (QString::fromLatin1(t.name) == QLatin1String("application loop ended"))
            ClearApplicationQuit();
        delete m_window.data();
    }
}

TEST_F(YieldWaitTest, ABoundEndsTheWaitAndAWindowNeverShownIsNotClosed)
{
    auto *unshown = new QWidget;
    m_window = unshown;
    YieldWait wait(unshown);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(wait.Until([] { return false; }, 150, 20), WaitEnd::TimedOut);
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_FALSE(wait.WindowClosed());
    // Shown later and then closed, it counts as closed.
    unshown->show();
    QTimer::singleShot(30, unshown, [unshown] { unshown->close(); });
    EXPECT_EQ(wait.Until([] { return false; }, 5000, 5000), WaitEnd::Closed);
}

// A loop that works between its yields (an animation) ends at its next yield. (A pass of the
// event loop does not learn that the application's loop was told to end: the program's quit
// goes through its exit routine, which marks it.)
TEST_F(YieldWaitTest, ALoopThatYieldsPerStepEnds)
{
    for (const Trigger &t : Triggers()) {
        if (t.expected == WaitEnd::Done || QString::fromLatin1(t.name) == QLatin1String("application loop ended"))
            continue;
        SCOPED_TRACE(t.name);
        ResetProgramQuitting();
        const HandlerScope handler;
        YieldWait wait(ShownWindow());
        bool done = false;
        QTimer::singleShot(30, [&] { t.act(m_window, done); });
        QElapsedTimer clock;
        clock.start();
        int steps = 0;
        while (wait.Yield() && clock.elapsed() < 30000)
            ++steps;
        EXPECT_LT(clock.elapsed(), 10000) << steps << " steps";
        delete m_window.data();
    }
}
