// The HTTP control's wait is the program's yielding wait: a transfer that the server keeps
// waiting ends when the window the control belongs to closes, by any route, and when the
// program quits; what came of it is never a page, and the control takes the next request.
#include <gtest/gtest.h>

#include "platform/events/DoEvents.h"
#include "platform/net/Inet.h"

#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace {

// Takes every connection and the request on it, and never answers.
class SilentHttpServer : public QObject
{
public:
    SilentHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().contains("\r\n\r\n"))
                        ++requests;
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
};

// Runs act once the server holds the request.
void OnceRequested(SilentHttpServer* server, QObject* context, const std::function<void()>& act)
{
    if (server->requests > 0) {
        act();
        return;
    }
    QTimer::singleShot(5, context, [server, context, act] { OnceRequested(server, context, act); });
}

} // namespace

TEST(InetWindow, AStalledTransferEndsWhenItsWindowClosesOrTheProgramQuits)
{
    const struct
    {
        const char* route;
        std::function<void(QWidget*)> act;
    } routes[] = {
        {"the window's close (title bar)", [](QWidget* w) { w->close(); }},
        // What the window manager sends for Alt+F4.
        {"the window system's close", [](QWidget* w) { w->windowHandle()->close(); }},
        {"the window hidden", [](QWidget* w) { w->hide(); }},
        {"the program quits", [](QWidget*) { MarkProgramQuitting(); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        ResetProgramQuitting();
        SilentHttpServer server;
        QWidget window;
        auto* panel = new QWidget(&window);
        auto* inet = new Inet(panel); // a control on a panel of the window, as the main window's is
        // The control's own bound is the ceiling a wait that does not end runs into.
        inet->RequestTimeout = 20;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject context;
        OnceRequested(&server, &context, [&] { r.act(&window); });
        QByteArray body = "left from before";
        EXPECT_FALSE(inet->OpenURL(server.Url(), body));
        EXPECT_TRUE(body.isEmpty());
        EXPECT_EQ(inet->LastError().toStdString(), "Cancelled");
        EXPECT_FALSE(inet->StillExecuting());
        EXPECT_EQ(server.requests, 1);
        ResetProgramQuitting();
    }
}
