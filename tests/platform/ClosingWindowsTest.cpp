// What a closing window's retire stops: it walks on safely past objects that the stops it
// makes cause to be deleted.
#include "UserInput.h"
#include "WaitFor.h"
#include "platform/ClosingWindows.h"
#include "platform/DoEvents.h"
#include "platform/HandlerStack.h"

#include <QAction>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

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
