// Loopback HTTP server and raw TCP peer for the download tests.
#include "LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

void ResetConnection(QTcpSocket* socket)
{
    // Linger on with a zero time-out makes the close send a reset instead of the usual orderly
    // close.
    struct linger hard = {1, 0};
    setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system choose a free loopback port, which Port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

QString LoopbackHttpServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void LoopbackHttpServer::OnConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // Each connection has its own buffer, shared with its handler, since a request may come in
        // several reads.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Nothing is answered until the blank line that ends the request head has arrived.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The path is the second word of the request line: "GET /q?s=ACME HTTP/1.1" gives
            // "/q?s=ACME". It is recorded before the reply is chosen, so stalled requests are
            // counted too.
            const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
            m_paths.append(path);
            // A path with no route gets the default reply.
            const CannedReply reply = m_routes.value(path, m_default);
            // A stalled reply writes nothing, ever, and leaves the connection open.
            if (reply.behaviour == CannedReply::StallBeforeReply)
                return;
            QByteArray head = "HTTP/1.1 " + reply.status + "\r\nContent-Type: text/html\r\n";
            if (reply.contentLength)
                head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            // "Connection: close" tells the client not to send this connection another request.
            head += "Connection: close\r\n\r\n";
            if (reply.behaviour == CannedReply::Whole) {
                socket->write(head + reply.body);
                socket->disconnectFromHost();
                return;
            }
            // Half the body is sent, rounded down: a 100-byte body sends 50 bytes. The flush
            // pushes those bytes out before the close or reset.
            socket->write(head + reply.body.left(reply.body.size() / 2));
            socket->flush();
            if (reply.behaviour == CannedReply::CloseMidBody)
                socket->disconnectFromHost();
            else if (reply.behaviour == CannedReply::ResetMidBody)
                ResetConnection(socket);
        });
        // A socket is deleted once its peer has gone, rather than only with the server.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// The bool form maps true to Close and false to KeepOpen.
RawTcpPeer::RawTcpPeer(QByteArray reply, bool closeAfterReply)
    : RawTcpPeer(std::move(reply), closeAfterReply ? Close : KeepOpen)
{
}

RawTcpPeer::RawTcpPeer(QByteArray reply, Ending ending) : m_reply(std::move(reply)), m_ending(ending)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // A request slot is added as each connection is accepted, so Requests() has one entry
            // per connection, even one that never completes its head.
            const qsizetype index = m_requests.size();
            m_requests.append(QByteArray());
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index] {
                m_requests[index] += socket->readAll();
                // The reply is sent once the head has come whole, that is, when what was read ends
                // with a blank line.
                if (!m_requests[index].endsWith("\r\n\r\n"))
                    return;
                socket->write(m_reply);
                socket->flush();
                if (m_ending == Close)
                    socket->disconnectFromHost();
                else if (m_ending == Reset)
                    // Later, so that the client has read what was sent: a reset
                    // must end a transfer that already holds part of a page.
                    QTimer::singleShot(100, socket, [socket] { ResetConnection(socket); });
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// The system picks a free port, and the probe then stops listening, so nothing of this probe
// answers on the port that is returned.
quint16 UnusedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
