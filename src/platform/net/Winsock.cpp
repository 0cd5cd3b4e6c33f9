// TCP socket control on QTcpSocket.
#include "Winsock.h"

#include "platform/files/AnsiText.h"
#include <QTcpSocket>

#include <algorithm>

#include <cerrno>
#ifdef Q_OS_WIN
#include <winsock2.h>
using NativeSocket = SOCKET;
#else
#include <sys/socket.h>
using NativeSocket = int;
#endif

namespace {

enum class Peek { Data, PeerClosed, Reset, Nothing };

// Looks at the connection before the socket layer reads from it: the socket
// layer takes a reset for an ordinary close, and only a close counts as the
// end of a reply.
Peek PeekConnection(qintptr descriptor)
{
    char byte = 0;
    const auto n = ::recv(static_cast<NativeSocket>(descriptor), &byte, 1, MSG_PEEK);
    if (n > 0)
        return Peek::Data;
    if (n == 0)
        return Peek::PeerClosed;
#ifdef Q_OS_WIN
    const int e = WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINTR ? Peek::Nothing : Peek::Reset;
#else
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Peek::Nothing : Peek::Reset;
#endif
}

} // namespace

Winsock::Winsock(QObject* parent) : QObject(parent) {}

Winsock::~Winsock()
{
    Close();
}

void Winsock::Attach()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &Winsock::OnConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &Winsock::OnReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &Winsock::OnDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Winsock::OnError);
}

void Winsock::Connect(const QString& host, int port)
{
    RemoteHost = host;
    RemotePort = port;
    Connect();
}

void Winsock::Connect()
{
    if (m_state != sckClosed)
        Close();
    m_received.clear();
    Attach();
    m_state = sckConnecting;
    if (RemotePort <= 0 || RemotePort > 65535 || RemoteHost.trimmed().isEmpty()) {
        // Reported like any failed attempt: as an event, after Connect returned.
        QTcpSocket* attempt = m_socket;
        QMetaObject::invokeMethod(this, [this, attempt] {
            if (m_socket != attempt || m_state != sckConnecting)
                return;
            m_state = sckError;
            emit Error(sckHostNotFound, QStringLiteral("Invalid host or port"));
        }, Qt::QueuedConnection);
        return;
    }
    // Unbuffered: the socket layer leaves the reading to OnReadyRead, which can tell a
    // reset from a close.
    m_socket->connectToHost(RemoteHost.trimmed(), static_cast<quint16>(RemotePort),
                            QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool Winsock::SendData(const QByteArray& data)
{
    if (!m_socket || m_state != sckConnected)
        return false;
    return m_socket->write(data) == data.size();
}

bool Winsock::SendData(const QString& text)
{
    return SendData(EncodeAnsi(text));
}

QByteArray Winsock::GetData()
{
    QByteArray out;
    out.swap(m_received);
    return out;
}

QString Winsock::GetDataText()
{
    return DecodeAnsi(GetData());
}

void Winsock::Close()
{
    ++m_generation;
    m_continueQueued = false;
    m_state = sckClosed;
    m_received.clear();
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void Winsock::OnConnected()
{
    m_state = sckConnected;
    emit ConnectEvent();
}

void Winsock::OnReadyRead()
{
    // A queued continuation reads next; the socket's own notice adds no second piece.
    if (!m_continueQueued)
        ReadPiece();
}

void Winsock::ReadPiece()
{
    m_continueQueued = false;
    QTcpSocket* socket = m_socket;
    if (!socket)
        return;
    // At most one bounded piece a turn: the reader sees every piece (and its caps act)
    // before more is read, and the window's own events run in between.
    qint64 taken = 0;
    Peek peek = Peek::Nothing;
    for (;;) {
        peek = PeekConnection(socket->socketDescriptor());
        if (peek != Peek::Data || taken >= MaxPieceBytes)
            break;
        // Read straight into the store: a piece costs one copy out of the system, not a
        // copy per read and another per growth of the store.
        if (taken == 0)
            m_received.reserve(m_received.size() + MaxPieceBytes);
        const qsizetype before = m_received.size();
        const qint64 want = std::min<qint64>(qint64(1) << 16, MaxPieceBytes - taken);
        m_received.resize(before + want);
        const qint64 got = socket->read(m_received.data() + before, want);
        m_received.resize(before + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        taken += got;
    }
    if (peek == Peek::Nothing) {
        char none = 0;
        socket->read(&none, 0);  // asks the socket layer for the next arrival
    }
    if (taken > 0) {
        emit DataArrival(m_received.size());
        // A handler may have closed or reused the socket.
        if (m_socket != socket || m_state == sckClosed)
            return;
    }
    if (peek == Peek::Data) {
        // More is waiting: read it on the next turn of the event loop.
        if (!m_continueQueued) {
            m_continueQueued = true;
            QMetaObject::invokeMethod(this, [this, generation = m_generation] {
                if (generation == m_generation)
                    ReadPiece();
            }, Qt::QueuedConnection);
        }
    } else if (peek == Peek::PeerClosed) {
        m_state = sckClosing;
        emit CloseEvent();
    } else if (peek == Peek::Reset) {
        m_state = sckError;
        emit Error(sckConnectionReset, QStringLiteral("Connection reset by peer"));
    }
}

void Winsock::OnDisconnected()
{
    if (!m_socket || m_state == sckClosed || m_state == sckError)
        return;
    QTcpSocket* socket = m_socket;
    // What is left is handed on in the same bounded pieces.
    for (;;) {
        const QByteArray rest = socket->read(MaxPieceBytes);
        if (rest.isEmpty())
            break;
        m_received += rest;
        emit DataArrival(m_received.size());
        // A handler of DataArrival may have closed or reused the socket.
        if (m_socket != socket || m_state == sckClosed)
            return;
    }
    m_state = sckClosing;
    emit CloseEvent();
}

void Winsock::OnError()
{
    if (!m_socket)
        return;
    const QAbstractSocket::SocketError e = m_socket->error();
    // The peer closing is a Close event, not an error.
    if (e == QAbstractSocket::RemoteHostClosedError)
        return;
    int number = sckUnknownError;
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: number = sckConnectionRefused; break;
    case QAbstractSocket::HostNotFoundError: number = sckHostNotFound; break;
    case QAbstractSocket::SocketTimeoutError: number = sckTimedout; break;
    case QAbstractSocket::NetworkError: number = sckConnectionReset; break;
    default: number = sckConnectAborted; break;
    }
    const QString description = m_socket->errorString();
    m_state = sckError;
    emit Error(number, description);
}
