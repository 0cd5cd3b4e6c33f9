// The scripted mail server used by the sender's tests.
#include "ScriptedSmtpPeer.h"

#include <QTimer>

ScriptedSmtpPeer::ScriptedSmtpPeer(const QStringList& script)
    : m_script(script)
{
    // Port 0 lets the system choose a free port, which Port() reads back for the sender under
    // test.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedSmtpPeer::OnConnection);
}

// Only the first connection is served; any later one is counted and then aborted, so Connections()
// shows whether a client tried again.
void ScriptedSmtpPeer::OnConnection()
{
    QTcpSocket* socket = m_server.nextPendingConnection();
    ++m_connections;
    if (m_client) {
        socket->abort();
        return;
    }
    m_client = socket;
    // Parenting the socket to the peer ties its lifetime to the peer's.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        // Bytes go both to m_received, the full record Received() returns, and to m_unread, the
        // part the script has not yet matched.
        const QByteArray bytes = m_client->readAll();
        m_received += bytes;
        m_unread += bytes;
        Run();
    });
    Run();
}

void ScriptedSmtpPeer::Run()
{
    // A failure is never cleared, so once set the script stays stopped; a pause waits for its
    // timer to call Run again.
    if (!m_client || m_pausing || !m_failure.isEmpty())
        return;
    QByteArray out;
    // S lines only add to out, so consecutive ones reach the client in one write; any C, X or S~
    // step flushes first.
    auto flush = [&] {
        if (!out.isEmpty())
            m_client->write(out);
        out.clear();
    };
    while (m_step < m_script.size()) {
        const QString line = m_script.at(m_step);
        // The first three characters are the line's kind; "X:" has only two, but its text is not
        // used.
        const QString text = line.mid(3);
        if (line.startsWith(QLatin1String("S: "))) {
            out += text.toLatin1() + "\r\n";
            ++m_step;
        } else if (line.startsWith(QLatin1String("S~ "))) {
            // A piece of a reply on its own: the rest follows a moment later, so the
            // client sees the reply in two reads.
            out += text.toLatin1();
            flush();
            m_client->flush();
            ++m_step;
            m_pausing = true;
            // After 100 ms the script goes on from the next step, so the rest of the reply arrives
            // in a later read.
            QTimer::singleShot(100, this, [this] {
                m_pausing = false;
                Run();
            });
            return;
        } else if (line.startsWith(QLatin1String("C: "))) {
            flush();
            const QByteArray expected = text.toLatin1() + "\r\n";
            // Only part of the expected line has come so far; Run returns and is called again by
            // the next readyRead.
            if (m_unread.size() < expected.size() && expected.startsWith(m_unread))
                return;
            // Anything else is a mismatch and is recorded with both texts; Finished() then stays
            // false.
            if (!m_unread.startsWith(expected)) {
                m_failure = QStringLiteral("expected \"%1\", got \"%2\"")
                                .arg(QString::fromLatin1(expected), QString::fromLatin1(m_unread));
                return;
            }
            m_unread.remove(0, expected.size());
            ++m_step;
        } else if (line.startsWith(QLatin1String("C* "))) {
            // Client lines taken as they come, up to and including one that reads text.
            flush();
            const QByteArray expected = text.toLatin1() + "\r\n";
            // For unread "a\r\nb\r\nQUIT\r\n" and text QUIT, at is 4 (the CR before QUIT), so end
            // is 6 + 4 + 2 = 12 and all three lines are consumed.
            qsizetype end = expected.size();
            if (!m_unread.startsWith(expected)) {
                const qsizetype at = m_unread.indexOf("\r\n" + expected);
                // If the line has not come yet the step waits for more data; a C* step never fails
                // on its own.
                if (at < 0)
                    return;
                end += at + 2;
            }
            m_unread.remove(0, end);
            ++m_step;
        } else if (line.startsWith(QLatin1String("X:"))) {
            flush();
            // Hanging up ends this Run; any later steps run only if more data is read.
            m_client->disconnectFromHost();
            ++m_step;
            return;
        } else {
            m_failure = QStringLiteral("bad script line: ") + line;
            return;
        }
    }
    // Flushes S lines that close the script with no later step to send them.
    flush();
}
