// No object is freed while a handler that may hold it is still on the stack, and work that
// waits for the top level runs once the handlers have returned.
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QCheckBox>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window that goes when closed, with a Close button.
class ClosingWindow : public QWidget
{
public:
    ClosingWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        closeButton = new QPushButton(QStringLiteral("Close"), this);
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
        show();
    }
    QString Caption() const { return closeButton->text(); } // reads the window's own members
    QPushButton *closeButton;
};

// Yields until the window has been closed, and twice more: time enough for a deferred
// delete asked for inside to run.
void YieldPastTheClose(const QPointer<ClosingWindow> &window)
{
    for (int i = 0; i < 1000 && window && window->isVisible(); ++i)
        DoEvents();
    DoEvents();
    DoEvents();
}

// How the handler waits while the window's Close is clicked.
enum class Wait { Yield, LocalLoop, InnerHandlerYields };

// The Close click comes while the handler waits.
void WaitThroughTheClose(Wait how, const QPointer<ClosingWindow> &window)
{
    switch (how) {
    case Wait::Yield:
        PostClick(window->closeButton);
        YieldPastTheClose(window);
        break;
    case Wait::LocalLoop: {
        PostClick(window->closeButton);
        // As a box waits: its own event loop, left a few turns after the window closed.
        QEventLoop loop;
        QTimer poll;
        int turnsAfter = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if ((!window || !window->isVisible()) && ++turnsAfter == 3)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        break;
    }
    case Wait::InnerHandlerYields: {
        // Another handler runs inside this one's yield and yields in turn; the close comes
        // inside that, and the inner handler returns before this one goes on.
        bool innerReturned = false;
        QObject context;
        QMetaObject::invokeMethod(
            &context,
            [&] {
                PostClick(window->closeButton);
                YieldPastTheClose(window);
                innerReturned = true;
            },
            Qt::QueuedConnection);
        for (int i = 0; i < 1000 && !innerReturned; ++i)
            DoEvents();
        DoEvents();
        DoEvents();
        break;
    }
    }
}

struct HeldCase
{
    const char *name;
    Wait how;
    bool startUpScope; // the handler runs outside any event delivery, inside a scope of its own
};

class HeldDeleteTest : public ::testing::TestWithParam<HeldCase> {};

// The handler holds a raw pointer to a window; the window's Close is clicked while the
// handler waits. The window goes only after the handler has returned.
TEST_P(HeldDeleteTest, AWindowClosedUnderAHandlerGoesOnlyAfterItReturns)
{
    auto *raw = new ClosingWindow;
    QPointer<ClosingWindow> window(raw);
    bool usedAfter = false, pendingAfter = false;
    auto handler = [&] {
        WaitThroughTheClose(GetParam().how, window);
        // Still the handler's window: closed, not freed.
        usedAfter = raw->Caption() == QStringLiteral("Close") && !raw->isVisible();
        pendingAfter = DeletePending(raw) && Gone(window);
    };
    if (GetParam().startUpScope) {
        const HandlerScope startUp;
        handler();
    } else {
        RunAsHandler(handler);
    }
    EXPECT_TRUE(usedAfter);
    EXPECT_TRUE(pendingAfter);
    WAIT_TRUE(window.isNull());
    EXPECT_EQ(HeldDeleteCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, HeldDeleteTest,
                         ::testing::Values(HeldCase{"yield", Wait::Yield, false},
                                           HeldCase{"local_loop", Wait::LocalLoop, false},
                                           HeldCase{"inner_handler_yields", Wait::InnerHandlerYields, false},
                                           HeldCase{"start_up_yield", Wait::Yield, true},
                                           HeldCase{"start_up_local_loop", Wait::LocalLoop, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HandlerStack, ADeleteIsPendingFromTheCloseOnAndOnlyThen)
{
    auto *raw = new ClosingWindow;
    QPointer<ClosingWindow> window(raw);
    EXPECT_FALSE(DeletePending(raw));
    EXPECT_FALSE(Gone(window));
    raw->close(); // queued, not yet run
    EXPECT_TRUE(DeletePending(raw));
    EXPECT_TRUE(Gone(window));
    EXPECT_FALSE(DeletePending(nullptr));
    // Outside any handler a delete runs as Qt runs it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(HeldDeleteCount(), 0);
}

// What was held for the start-up is freed by the event loop, not inside the first handler
// that runs after it and yields: that one may have picked the closed window up meanwhile.
TEST(HandlerStack, HeldWindowsAreNotFreedInsideALaterHandler)
{
    auto *raw = new ClosingWindow;
    QPointer<ClosingWindow> window(raw);
    QObject context;
    QEventLoop loop;
    bool usedInLater = false;
    {
        const HandlerScope startUp;
        QMetaObject::invokeMethod(&context, [raw] { raw->close(); }, Qt::QueuedConnection);
        for (int i = 0; i < 3; ++i)
            DoEvents(); // the delete has come, and waits
        ASSERT_FALSE(window.isNull());
        // The next handler is queued ahead of the release of what the start-up held.
        QMetaObject::invokeMethod(
            &context,
            [&] {
                ClosingWindow *picked = window.data();
                DoEvents();
                DoEvents();
                usedInLater = picked && picked->Caption() == QStringLiteral("Close") && DeletePending(picked);
                loop.quit();
            },
            Qt::QueuedConnection);
    }
    loop.exec();
    EXPECT_TRUE(usedInLater);
    WAIT_TRUE(window.isNull());
}

// Only widgets wait: a socket released under a handler goes as Qt lets it, its connection
// and its buffers with it, while the handler still runs.
TEST(HandlerStack, ASocketReleasedUnderAHandlerGoesAtOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    auto *client = new QTcpSocket;
    client->connectToHost(QHostAddress::LocalHost, server.serverPort());
    WAIT_TRUE(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    WAIT_TRUE(client->state() == QAbstractSocket::ConnectedState);
    QPointer<QTcpSocket> released(client);
    bool goneInside = false, peerSawClose = false;
    RunAsHandler([&] {
        QObject context;
        QMetaObject::invokeMethod(&context, [client] { client->deleteLater(); }, Qt::QueuedConnection);
        goneInside = QTest::qWaitFor([&] { return released.isNull(); }, 30000);
        peerSawClose = QTest::qWaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, 30000);
    });
    EXPECT_TRUE(goneInside);
    EXPECT_TRUE(peerSawClose);
    EXPECT_EQ(HeldDeleteCount(), 0);
}

// A timer that fires inside a handler's yield is not at the top level; its work runs once
// that handler has returned, in the order asked, and not at all when its context went.
TEST(HandlerStack, WorkForTheTopLevelWaitsForTheHandlersToReturn)
{
    QStringList log;
    bool topLevelInTimer = true;
    auto *goes = new QObject;
    QObject stays;
    RunAsHandler([&] {
        EXPECT_TRUE(AtTopLevel()); // its own delivery only
        bool fired = false;
        QTimer::singleShot(0, &stays, [&] {
            topLevelInTimer = AtTopLevel();
            RunAtTopLevel(&stays, [&] { log << QStringLiteral("first"); });
            RunAtTopLevel(goes, [&] { log << QStringLiteral("gone"); });
            RunAtTopLevel(&stays, [&] { log << QStringLiteral("second") << (AtTopLevel() ? "top" : "nested"); });
            fired = true;
        });
        for (int i = 0; i < 1000 && !fired; ++i)
            DoEvents();
        delete goes;
        DoEvents();
        DoEvents();
        log << QStringLiteral("handler returns");
    });
    EXPECT_FALSE(topLevelInTimer);
    WAIT_EQ(log.size(), 4);
    EXPECT_EQ(log, (QStringList{QStringLiteral("handler returns"), QStringLiteral("first"), QStringLiteral("second"),
                                QStringLiteral("top")}));
    bool ranAtOnce = false;
    RunAtTopLevel(&stays, [&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "outside any handler the work runs at once";
}

// How a window that goes is let go.
enum class LetGo { Closed, HiddenThenReleased, ReleasedShown };

// A window with a button and a check box that count what reaches them, and a timer of its own
// that counts its ticks.
class BusyWindow : public QWidget
{
public:
    BusyWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        apply = new QPushButton(QStringLiteral("Apply"), this);
        option = new QCheckBox(QStringLiteral("Prompt"), this);
        option->move(0, 40);
        connect(apply, &QPushButton::pressed, this, [this] { ++presses; });
        connect(apply, &QPushButton::clicked, this, [this] { ++clicks; });
        connect(option, &QCheckBox::toggled, this, [this] { ++toggles; });
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { ++ticks; });
        timer->start(2);
        resize(200, 100);
        show();
    }
    void LetGoBy(LetGo how)
    {
        switch (how) {
        case LetGo::Closed:
            close();
            break;
        case LetGo::HiddenThenReleased:
            hide();
            DoEvents(); // a handler may yield between the two
            deleteLater();
            break;
        case LetGo::ReleasedShown:
            deleteLater();
            break;
        }
    }
    QPushButton *apply;
    QCheckBox *option;
    int presses = 0, clicks = 0, toggles = 0, ticks = 0;
};

// What a screen reader does, as the accessibility bus delivers it: later, each call as an
// event of its own, through the control's accessibility interface. A screen reader sends its
// next call once it has the answer to the one before, so each comes after what the one before
// asked (which the program queues before it answers).
using Call = std::pair<QPointer<QAbstractButton>, QString>;
void ActLikeAScreenReaderLater(QList<Call> calls)
{
    if (calls.isEmpty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [calls] {
            QList<Call> rest = calls;
            const auto [control, action] = rest.takeFirst();
            if (QAccessibleInterface *accessible = control ? QAccessible::queryAccessibleInterface(control) : nullptr)
                if (accessible->actionInterface())
                    accessible->actionInterface()->doAction(action);
            ActLikeAScreenReaderLater(rest);
        },
        Qt::QueuedConnection);
}

// The windows a screen reader finds at the application's root.
QList<QObject *> ApplicationChildren()
{
    QList<QObject *> children;
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface *child = app->child(i))
            children << child->object();
    return children;
}

class ClosedWindowTest : public ::testing::TestWithParam<std::pair<const char *, LetGo>> {};

// A window let go while a handler runs is held, not freed; from its close on it acts no more
// by any route: a screen reader's press and toggle, a key, a click, its own timer. A screen
// reader's walk from the application's root does not find it. A window still open beside it,
// reached the same way, acts: the time the held window was given to act is the time that one
// took.
TEST_P(ClosedWindowTest, AHeldWindowActsNoMoreByAnyRoute)
{
    QPointer<BusyWindow> held = new BusyWindow;
    BusyWindow open;
    open.move(300, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(held));
    int ticksAtClose = -1;
    bool listedWhileOpen = false, listedWhenHeld = true;
    RunAsHandler([&] {
        listedWhileOpen = ApplicationChildren().contains(held.data());
        WAIT_TRUE(held->ticks > 0);
        QMetaObject::invokeMethod(held, [&] { held->LetGoBy(GetParam().second); }, Qt::QueuedConnection);
        WAIT_TRUE(DeletePending(held) && (GetParam().second == LetGo::ReleasedShown || !held->isVisible()));
        ticksAtClose = held->ticks;
        QList<Call> calls;
        for (BusyWindow *w : {held.data(), &open})
            calls << Call{w->apply, QAccessibleActionInterface::pressAction()}
                  << Call{w->option, QAccessibleActionInterface::toggleAction()};
        ActLikeAScreenReaderLater(calls);
        PostKey(held->apply, Qt::Key_Space);
        PostClick(held->apply);
        PostClick(held->option);
        WAIT_TRUE(open.clicks == 1 && open.toggles == 1 && open.ticks > 50);
        listedWhenHeld = ApplicationChildren().contains(held.data());
        ASSERT_FALSE(held.isNull()) << "held until the handler returns";
        EXPECT_EQ(held->presses + held->clicks + held->toggles, 0);
        EXPECT_EQ(held->ticks, ticksAtClose);
        EXPECT_FALSE(held->option->isChecked());
    });
    EXPECT_TRUE(listedWhileOpen);
    EXPECT_FALSE(listedWhenHeld);
    WAIT_TRUE(held.isNull());
}

INSTANTIATE_TEST_SUITE_P(Routes, ClosedWindowTest,
                         ::testing::Values(std::pair{"closed", LetGo::Closed},
                                           std::pair{"hidden_then_released", LetGo::HiddenThenReleased},
                                           std::pair{"released_while_shown", LetGo::ReleasedShown}),
                         [](const auto &info) { return std::string(info.param.first); });

} // namespace
