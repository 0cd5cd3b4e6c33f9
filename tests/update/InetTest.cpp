// The HTTP control on its own: the window's events run while it waits, one connection
// serves request after request, a Cancel from a state handler ends the transfer
// and leaves the control ready for the next one, and no socket notifier is left on
// once a transfer has ended, however it ended.
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/net/Inet.h"

namespace {

// Answers every request on a connection, after a pause, and keeps the connection open.
class KeepAliveServer : public QObject
{
public:
    explicit KeepAliveServer(int pauseMs) : m_pauseMs(pauseMs)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                socket->setParent(this);
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    while (buffer->contains("\r\n\r\n")) {
                        buffer->remove(0, buffer->indexOf("\r\n\r\n") + 4);
                        const QByteArray body = "page " + QByteArray::number(++requests);
                        QTimer::singleShot(m_pauseMs, socket, [socket, body] {
                            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                                          + "\r\n\r\n" + body);
                        });
                    }
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/p").arg(m_server.serverPort()); }
    int connections = 0;
    int requests = 0;

private:
    QTcpServer m_server;
    int m_pauseMs;
};

TEST(InetTest, TheWindowsEventsRunWhileItWaitsAndOneConnectionServesEveryRequest)
{
    KeepAliveServer server(150);
    Inet inet;
    inet.RequestTimeout = 10;
    int ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(10);
    QByteArray body;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(inet.OpenURL(server.Url(), body)) << inet.LastError().toStdString();
        EXPECT_EQ(body, "page " + QByteArray::number(i));
        EXPECT_EQ(inet.ResponseCode(), 200);
    }
    EXPECT_GE(ticks, 3) << "the event loop ran during the three waits of 150 ms";
    EXPECT_EQ(server.connections, 1);
    EXPECT_FALSE(inet.StillExecuting());
}

TEST(InetTest, CancelFromAStateHandlerEndsTheTransferAndTheControlIsReusable)
{
    RawTcpPeer stalling("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\npart of it", RawTcpPeer::KeepOpen);
    Inet inet;
    inet.RequestTimeout = 30;
    bool nestedRefused = false;
    QObject::connect(&inet, &Inet::StateChanged, &inet, [&](int state) {
        if (state != Inet::icReceivingResponse)
            return;
        QByteArray other;
        // One request at a time: a second one while the first runs is refused.
        nestedRefused = !inet.OpenURL(QStringLiteral("http://127.0.0.1:1/"), other);
        inet.Cancel();
    });
    QByteArray body("stale");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(inet.OpenURL(QStringLiteral("http://127.0.0.1:%1/").arg(stalling.Port()), body));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(nestedRefused);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_EQ(inet.LastError(), QStringLiteral("Cancelled"));
    EXPECT_FALSE(inet.StillExecuting());

    QObject::disconnect(&inet, &Inet::StateChanged, nullptr, nullptr);
    RawTcpPeer good("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\npage");
    EXPECT_TRUE(inet.OpenURL(QStringLiteral("http://127.0.0.1:%1/").arg(good.Port()), body));
    EXPECT_EQ(body, QByteArray("page"));
}

// The control's notifiers that still watch a socket.
int NotifiersOn(const Inet& inet)
{
    int on = 0;
    for (const QSocketNotifier* notifier : inet.findChildren<QSocketNotifier*>())
        on += notifier->isEnabled() ? 1 : 0;
    return on;
}

// libcurl is done with its sockets once a transfer has ended: a notifier left on would
// watch a closed socket (the event loop woken at every pass) or whatever socket the
// program opens next under its number. Each case runs twice, as the second transfer
// gets the first one's socket number and notifiers.
TEST(InetTest, NoNotifierIsLeftOnOnceATransferHasEnded)
{
    KeepAliveServer keepAlive(0);
    RawTcpPeer whole("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage");
    RawTcpPeer reset("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\npart of it", RawTcpPeer::Reset);
    RawTcpPeer stalling("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\npart of it", RawTcpPeer::KeepOpen);
    const struct
    {
        const char* name;
        QString url;
        bool cancel;   // from the handler of the first bytes
        bool page;
    } cases[] = {
        {"a page, the connection closed", QStringLiteral("http://127.0.0.1:%1/").arg(whole.Port()), false, true},
        {"a page, the connection kept", keepAlive.Url(), false, true},
        {"a reset in the body", QStringLiteral("http://127.0.0.1:%1/").arg(reset.Port()), false, false},
        {"a cancel in the body", QStringLiteral("http://127.0.0.1:%1/").arg(stalling.Port()), true, false},
    };
    Inet inet;
    inet.RequestTimeout = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QMetaObject::Connection cancel = QObject::connect(&inet, &Inet::StateChanged, &inet, [&](int state) {
            if (c.cancel && state == Inet::icReceivingResponse)
                inet.Cancel();
        });
        for (int run = 0; run < 2; ++run) {
            QByteArray body;
            EXPECT_EQ(inet.OpenURL(c.url, body), c.page) << inet.LastError().toStdString();
            EXPECT_EQ(NotifiersOn(inet), 0);
        }
        QObject::disconnect(cancel);
    }
}

} // namespace
