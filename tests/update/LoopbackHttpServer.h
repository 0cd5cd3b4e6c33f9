// A tiny HTTP server on 127.0.0.1 for the download tests: answers each path
// with a canned reply, or misbehaves on purpose (stall, close mid-body).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

struct CannedReply
{
    enum Behaviour {
        Whole,            // status, headers and the whole body, then close
        StallBeforeReply, // read the request and never answer
        StallMidBody,     // send the headers and half the body, then keep silent
        CloseMidBody,     // send the headers and half the body, then drop the line
        ResetMidBody,     // send the headers and half the body, then reset the connection
    };
    QByteArray status = "200 OK";
    QByteArray body;
    Behaviour behaviour = Whole;
    bool contentLength = true;   // false: no Content-Length, the close ends the body
};

// Ends a connection with a reset (RST) instead of an orderly close.
void ResetConnection(QTcpSocket* socket);

class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    LoopbackHttpServer();
    quint16 Port() const { return m_server.serverPort(); }
    QString Url(const QString& path) const;

    // Reply for a path (path and query as requested); other paths get the
    // default reply, a 404 page unless set.
    void Route(const QByteArray& path, const CannedReply& reply) { m_routes.insert(path, reply); }
    void SetDefault(const CannedReply& reply) { m_default = reply; }
    const QList<QByteArray>& RequestedPaths() const { return m_paths; }

private:
    void OnConnection();
    QTcpServer m_server;
    QHash<QByteArray, CannedReply> m_routes;
    CannedReply m_default{"404 Not Found", "missing", CannedReply::Whole};
    QList<QByteArray> m_paths;
};

// A raw TCP peer on 127.0.0.1: records every byte a client sends and, once the
// request's empty line arrived, sends its reply and closes, keeps silent, or
// resets the connection a moment later.
class RawTcpPeer : public QObject
{
    Q_OBJECT
public:
    enum Ending { Close, KeepOpen, Reset };
    explicit RawTcpPeer(QByteArray reply = {}, bool closeAfterReply = true);
    RawTcpPeer(QByteArray reply, Ending ending);
    quint16 Port() const { return m_server.serverPort(); }
    // Bytes received on each connection, in order of connection.
    const QList<QByteArray>& Requests() const { return m_requests; }
    void SetReply(const QByteArray& reply) { m_reply = reply; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    Ending m_ending;
    QList<QByteArray> m_requests;
};

// A port on 127.0.0.1 with nobody listening.
quint16 UnusedLoopbackPort();
