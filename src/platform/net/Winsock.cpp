// TCP socket control on QTcpSocket.
#include "Winsock.h"

#include "platform/AnsiText.h"
#include <QTcpSocket>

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
    m_socket->connectToHost(RemoteHost.trimmed(), static_cast<quint16>(RemotePort));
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
    if (!m_socket)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty())
        return;
    m_received += chunk;
    emit DataArrival(m_received.size());
}

void Winsock::OnDisconnected()
{
    if (!m_socket || m_state == sckClosed || m_state == sckError)
        return;
    QTcpSocket* socket = m_socket;
    const QByteArray rest = socket->readAll();
    if (!rest.isEmpty()) {
        m_received += rest;
        emit DataArrival(m_received.size());
    }
    // A handler of DataArrival may have closed or reused the socket.
    if (m_socket != socket || m_state == sckClosed)
        return;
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
