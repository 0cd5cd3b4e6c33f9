// A mail server on 127.0.0.1 that plays a script: "S: text" lines it answers
// (consecutive ones in one write), "S~ text" a piece sent alone without a line end,
// "C: text" lines it expects from the client, "C* text" any client lines up to one
// that reads text, "X:" to hang up.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class ScriptedSmtpPeer : public QObject
{
public:
    explicit ScriptedSmtpPeer(const QStringList& script);

    quint16 Port() const { return m_server.serverPort(); }
    bool Finished() const { return m_step >= m_script.size() && m_failure.isEmpty(); }
    QString Failure() const { return m_failure; }
    int Connections() const { return m_connections; }
    // Everything the client sent, in order.
    QByteArray Received() const { return m_received; }

private:
    void OnConnection();
    void Run();

    QTcpServer m_server;
    QTcpSocket* m_client = nullptr;
    QStringList m_script;
    qsizetype m_step = 0;
    QByteArray m_unread;
    QByteArray m_received;
    QString m_failure;
    int m_connections = 0;
    bool m_pausing = false;
};
