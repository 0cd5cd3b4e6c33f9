// What a closing window's retire stops: the timers of its controls, those kept as members
// included, and it walks on safely past objects that the stops it makes cause to be deleted.
#include "platform/controls/NewsTicker.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAction>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A ticker keeps its scroll timer as a member: once its window is retired (released while
// shown, so that only the retire can stop it) it scrolls no more, while the ticker of a window
// still open beside it goes on.
TEST(ClosingWindows, AControlsMemberTimerStopsWithItsWindow)
{
    QPointer<QWidget> held = new QWidget;
    QWidget open;
    NewsTicker *heldTicker = new NewsTicker(held);
    NewsTicker *openTicker = new NewsTicker(&open);
    for (NewsTicker *ticker : {heldTicker, openTicker}) {
        ticker->resize(300, 20);
        ticker->setScrollDelay(1);
        ticker->setCaption(QStringLiteral("One;Two;Three;"));
        ticker->setScrolling(true);
    }
    held->show();
    open.show();
    WAIT_TRUE(heldTicker->Offset() > 0 && openTicker->Offset() > 0);
    bool stopped = false, stayed = false;
    RunAsHandler([&] {
        QMetaObject::invokeMethod(held, [&] { held->deleteLater(); }, Qt::QueuedConnection);
        WAIT_TRUE(WindowClosing(held) && !held->isEnabled());
        ASSERT_FALSE(held.isNull()) << "held until the handler returns";
        ASSERT_TRUE(held->isVisible());
        stopped = !heldTicker->Scrolling();
        const int offsetAtClose = heldTicker->Offset();
        const int openAtClose = openTicker->Offset();
        WAIT_TRUE(openTicker->Offset() > openAtClose + 20 || openTicker->Offset() < openAtClose);
        stayed = heldTicker->Offset() == offsetAtClose;
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(stayed);
    WAIT_TRUE(held.isNull());
}

// Two objects of one kind in a window; the stop of the first runs a handler that deletes the
// second. Answers the second, to see it gone.
using Arrange = std::function<QObject *(QWidget *window, QTcpServer &server)>;

QObject *ActionsWhoseChangeDeletesTheNext(QWidget *window, QTcpServer &)
{
    auto *first = new QAction(QStringLiteral("First"), window);
    auto *second = new QAction(QStringLiteral("Second"), window);
    window->addAction(first);
    window->addAction(second);
    QObject::connect(first, &QAction::changed, window, [first, second] {
        if (!first->isEnabled())
            delete second;
    });
    return second;
}

QObject *SocketsWhoseStateChangeDeletesTheNext(QWidget *window, QTcpServer &server)
{
    auto *first = new QTcpSocket(window);
    auto *second = new QTcpSocket(window);
    for (QTcpSocket *socket : {first, second})
        socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first->state() == QAbstractSocket::ConnectedState && second->state() == QAbstractSocket::ConnectedState; },
        30000));
    QObject::connect(first, &QAbstractSocket::stateChanged, window, [second](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            delete second;
    });
    return second;
}

TEST(ClosingWindows, TheRetireSkipsWhatItsOwnStopsDeleted)
{
    const struct
    {
        const char *name;
        Arrange arrange;
    } cases[] = {
        {"an action's change deletes the next action", ActionsWhoseChangeDeletesTheNext},
        {"a socket's state change deletes the next socket", SocketsWhoseStateChangeDeletesTheNext},
    };
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QPointer<QObject> deleted = c.arrange(window, server);
        ASSERT_FALSE(deleted.isNull());
        RunAsHandler([&] {
            window->close();
            EXPECT_TRUE(WindowClosing(window));
            EXPECT_TRUE(deleted.isNull());
        });
        WAIT_TRUE(window.isNull());
    }
}

} // namespace
