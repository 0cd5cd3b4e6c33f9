// TCP socket control on QTcpSocket: connect to RemoteHost:RemotePort, send,
// collect what arrives in bounded pieces, and report connect / data / peer close / error events.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

class Winsock : public QObject
{
    Q_OBJECT
public:
    // Values of State().
    enum StateValue {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,   // the peer has closed; Close() ends it
        sckError = 9,
    };

    // Error numbers passed with the Error event.
    enum ErrorNumber {
        sckConnectionRefused = 10061,
        sckHostNotFound = 11001,
        sckTimedout = 10060,
        sckConnectionReset = 10054,
        sckConnectAborted = 10053,
        sckBadState = 40006,
        sckUnknownError = 10000,
    };

    // The most read from the connection before DataArrival hands it on; more waiting
    // is read on the next turn of the event loop.
    static constexpr qint64 MaxPieceBytes = 256 * 1024;

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    QString RemoteHost;
    int RemotePort = 0;

    // Starts connecting to RemoteHost:RemotePort (or the given host and port,
    // which are then kept in RemoteHost/RemotePort). Returns at once; the
    // ConnectEvent or Error event follows. A socket that is not closed is
    // closed first.
    void Connect();
    void Connect(const QString& host, int port);

    // Sends bytes on an open connection; false when not connected.
    bool SendData(const QByteArray& data);
    // Sends text as windows-1252 bytes.
    bool SendData(const QString& text);

    // Everything received and not yet taken; taking it empties the store.
    QByteArray GetData();
    // The same, decoded from windows-1252.
    QString GetDataText();
    qint64 BytesReceived() const { return m_received.size(); }

    // Drops the connection (without events) and returns to sckClosed.
    void Close();

    int State() const { return m_state; }

signals:
    void ConnectEvent();
    void DataArrival(qint64 bytesTotal);
    void CloseEvent();                    // the peer closed the connection
    void Error(int number, const QString& description);

private:
    void Attach();
    void OnConnected();
    void OnReadyRead();
    void ReadPiece();
    void OnDisconnected();
    void OnError();

    QTcpSocket* m_socket = nullptr;
    QByteArray m_received;
    int m_state = sckClosed;
    bool m_continueQueued = false;
    quint64 m_generation = 0;   // a continuation queued for an earlier connection does nothing
};
