// The news client's commands and its line-by-line reply handling.
#include "messaging/news/NewsClient.h"

#include "messaging/news/GroupList.h"
#include "messaging/news/GroupNameBytes.h"
#include "messaging/news/HeaderRow.h"
#include "platform/files/AnsiText.h"

#include <QApplication>
#include <QTcpSocket>
#include <utility>

namespace {

// Codes below 0x20 and DEL count, CR and LF among them. That is why a name or command passing this
// test cannot add a line of its own.
bool HasControl(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Bytes of a reply decoded, from a view of them.
QString Decoded(QByteArrayView bytes)
{
    // fromRawData wraps the bytes without copying, so the view's bytes must live through the
    // decoding.
    return DecodeAnsi(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

// A line of a dot-ended block with its leading stuffing dot removed.
QString Unstuffed(const QString& text)
{
    // "..x" becomes ".x"; a lone "." is left for callers, who read it as the block's end.
    return text.startsWith(QStringLiteral("..")) ? text.mid(1) : text;
}

} // namespace

NewsClient::NewsClient(QObject* parent)
    : QObject(parent)
{
    // Its own, so that the window the client works for stops them when it closes.
    m_socket.setParent(this);
    m_idle.setParent(this);
    // The timer is one-shot; SendCommand, OnConnect and Feed restart it while a reply is due.
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &NewsClient::OnIdle);
    connect(&m_socket, &Winsock::ConnectEvent, this, &NewsClient::OnConnect);
    connect(&m_socket, &Winsock::DataArrival, this, &NewsClient::OnDataArrival);
    connect(&m_socket, &Winsock::CloseEvent, this, &NewsClient::OnPeerClose);
    connect(&m_socket, &Winsock::Error, this, &NewsClient::OnError);
}

void NewsClient::Reset()
{
    NewsState = QStringLiteral("None");
    m_greetingDue = false;
    m_reader.Clear();
    NewsConnected = false;
    m_replyDue = false;
    m_idle.stop();
}

bool NewsClient::ValidGroupName(const QString& name)
{
    // For example, "comp.lang.c" passes; "a b", "" and any name longer than MaxGroupNameChars
    // fail.
    return !name.isEmpty() && name.size() <= MaxGroupNameChars && !name.contains(QChar(' ')) && !HasControl(name);
}

QString NewsClient::InvalidGroupNameText()
{
    return QStringLiteral("A group name has no blanks or control characters and at most %1 characters")
        .arg(MaxGroupNameChars);
}

NewsClient::ConnectOutcome NewsClient::Connect()
{
    if (NewsConnected) {
        emit StatusText(QStringLiteral("Already connected : ") + NewsHost);
        return ConnectOutcome::AlreadyConnected;
    }
    if (NewsHost.isEmpty())
        return ConnectOutcome::NoServer;
    emit ConnectOffered(false);
    // The old socket, buffered bytes, state and timer are all cleared before the new connect.
    m_socket.Close();
    // Nothing of an earlier exchange may be read into this connection's replies.
    m_reader.Clear();
    NewsState = QStringLiteral("None");
    m_greetingDue = false;
    m_replyDue = false;
    m_idle.stop();
    m_socket.RemoteHost = NewsHost;
    m_socket.RemotePort = Port;
    emit StatusText(QStringLiteral("Connecting to ") + NewsHost);
    m_socket.Connect();
    return ConnectOutcome::Connecting;
}

void NewsClient::Disconnect()
{
    if (!NewsConnected) {
        // A connection still being made ends too, and Connect is offered again.
        if (m_socket.State() != Winsock::sckClosed) {
            EndConnection();
            emit ConnectOffered(true);
        }
        return;
    }
    emit ConnectOffered(true);
    if (m_socket.State() == Winsock::sckConnected) {
        // QUIT is sent only on a fully made connection.
        m_socket.SendData(QStringLiteral("QUIT\r\n"));
        emit CommandSent(QStringLiteral("QUIT"));
        // The control drops its line at once; hand the goodbye to the system first.
        for (QTcpSocket* line : m_socket.findChildren<QTcpSocket*>())
            line->flush();
    }
    EndConnection();
}

void NewsClient::EndConnection()
{
    m_socket.Close();
    NewsConnected = false;
    m_replyDue = false;
    m_idle.stop();
}

bool NewsClient::ServerList()
{
    if (!NewsConnected) {
        emit StatusText(QStringLiteral("To get a list from the server you must connect to news server."));
        return false;
    }
    // Counts and the cut note start over for each list, so limits apply per download.
    m_listStatusPassed = false;
    m_listCount = 0;
    m_listChars = 0;
    m_listRefused = 0;
    m_listCutNoted = false;
    m_arrivedGroups.clear();
    SendCommand(QStringLiteral("LIST"), QStringLiteral("LIST"));
    return true;
}

bool NewsClient::OpenGroup(const QString& name)
{
    if (!ValidGroupName(name)) {
        emit StatusText(InvalidGroupNameText());
        return false;
    }
    if (!NewsConnected)
        return false;
    // -1 marks the group's last article and the current one as unknown until GROUP and STAT
    // replies set them.
    m_walkLast = -1;
    m_walkArticle = -1;
    m_walkArticles = 0;
    m_walkCutHeaders = 0;
    return SendCommand(QStringLiteral("GROUP ") + name, QStringLiteral("GROUP"));
}

void NewsClient::ReadArticle(const QString& id)
{
    if (id.isEmpty())
        return;
    // Digits only: "ID" or "12a" sends nothing.
    for (QChar c : id)
        if (c < QChar('0') || c > QChar('9'))
            return;
    m_body.clear();
    m_bodyStatusPassed = false;
    m_bodyCut = false;
    SendCommand(QStringLiteral("BODY ") + id, QStringLiteral("BODY"));
}

bool NewsClient::SendCommand(const QString& line, const QString& state)
{
    // This keeps a value holding CR or LF from sending a second command.
    if (HasControl(line)) {
        emit StatusText(QStringLiteral("Command not sent: it holds a line break or control character"));
        return false;
    }
    NewsState = state;
    emit CommandSent(line);
    // Without a connection the line goes nowhere, silently, as the window expects.
    if (!m_socket.SendData(line + QStringLiteral("\r\n")))
        return true;
    m_replyDue = true;
    if (IdleTimeoutMs > 0)
        m_idle.start(IdleTimeoutMs);
    return true;
}

void NewsClient::ReplyDone()
{
    m_replyDue = false;
    m_idle.stop();
}

void NewsClient::Feed(const QByteArray& piece)
{
    // Each piece restarts the wait, so a long reply that keeps arriving is not timed out.
    if (m_replyDue && IdleTimeoutMs > 0)
        m_idle.start(IdleTimeoutMs);
    m_reader.Feed(piece);
    // Lines are handled first and flushed once per piece, so a piece's group names leave in one
    // GroupsArrived signal.
    while (std::optional<NntpLine> line = m_reader.TakeLine())
        HandleLine(*line);
    FlushArrivals();
}

void NewsClient::FlushArrivals()
{
    if (!m_arrivedGroups.isEmpty()) {
        const QStringList names = std::exchange(m_arrivedGroups, {});
        emit GroupsArrived(names);
    }
    if (m_bodyDirty) {
        m_bodyDirty = false;
        emit BodyChanged(m_body);
    }
}

void NewsClient::HandleLine(const NntpLine& line)
{
    if (m_greetingDue) {
        // The server's greeting answers no command.
        m_greetingDue = false;
        // If a command was already sent before the greeting came, its reply stays due.
        if (NewsState == QLatin1String("None"))
            ReplyDone();
        return;
    }
    if (NewsState == QLatin1String("LIST")) {
        HandleListLine(line);
        return;
    }
    const QString text = Decoded(line.Text);
    if (NewsState == QLatin1String("GROUP")) {
        if (!text.startsWith(QStringLiteral("211"))) {
            ReplyDone();    // a refused group: nothing to list
            return;
        }
        // The reply reads "211 count first last name": parts 2 and 3 are first and last, and
        // value() gives "" when short.
        const QStringList parts = text.split(QChar(' '));
        GroupFirst = parts.value(2);
        GroupLast = parts.value(3);
        bool lastOk = false;
        m_walkLast = GroupLast.toLongLong(&lastOk);
        if (!lastOk)
            m_walkLast = -1;
        emit StatusText(QStringLiteral("Downloading Header Number ") + GroupFirst + QStringLiteral(" to ") + GroupLast);
        ReplyDone();
        // The header walk begins by selecting the group's first article.
        SendCommand(QStringLiteral("STAT ") + GroupFirst, QStringLiteral("STAT"));
    } else if (NewsState == QLatin1String("STAT")) {
        ReplyDone();    // anything but "223" ends the listing
        if (text.startsWith(QStringLiteral("223"))) {
            bool numberOk = false;
            // In "223 n <id>", section 1 is the article number.
            m_walkArticle = text.section(QChar(' '), 1, 1).toLongLong(&numberOk);
            if (!numberOk)
                m_walkArticle = -1;
            SendCommand(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
        }
    } else if (NewsState == QLatin1String("HEAD")) {
        if (!text.startsWith(QStringLiteral("221"))) {
            ReplyDone();
            NextArticle();  // no header for this one: go on with the next
            return;
        }
        // The status line starts the header text, as HeaderRowCells expects.
        HeaderText = text + QStringLiteral("\r\n");
        m_headerCut = false;
        NewsState = QStringLiteral("GetRestofHeader");
    } else if (NewsState == QLatin1String("GetRestofHeader")) {
        HandleHeaderLine(text);
    } else if (NewsState == QLatin1String("BODY")) {
        HandleBodyLine(text, line.Cut);
    }
}

void NewsClient::HandleListLine(const NntpLine& line)
{
    // The first line is LIST's status. Any other code than 215 ends the list without reading
    // names.
    if (!m_listStatusPassed) {
        m_listStatusPassed = true;
        const QString text = Decoded(line.Text);
        if (!text.startsWith(QStringLiteral("215"))) {
            NewsState = QStringLiteral("None");
            ReplyDone();
            emit StatusText(QStringLiteral("The server refused the group list: ") + text);
        }
        return;
    }
    // Bytes are compared, so a stuffed ".." line is a name, not the end.
    if (line.Text == ".") {
        NewsState = QStringLiteral("None");
        ReplyDone();
        FlushArrivals();
        emit StatusText(QStringLiteral("List Download"));
        // What was left out is told last, where the user reads it.
        QStringList leftOut;
        if (m_listRefused > 0)
            leftOut << QStringLiteral("%1 names too long or with blanks or control characters left out").arg(m_listRefused);
        if (m_listCutNoted)
            leftOut << GroupList::FullText();
        if (!leftOut.isEmpty())
            emit StatusText(leftOut.join(QStringLiteral("; ")));
        emit ListFinished();
        QApplication::beep();
        return;
    }
    // A line the reader cut is counted as refused, never shown.
    if (line.Cut) {
        ++m_listRefused;
        return;
    }
    // The name is judged on its bytes and decoded only when it fits: a list of long names,
    // or of more names than the list holds, costs a look at each line's bytes, not a
    // decoding and copying of every name.
    const QByteArrayView bytes = line.Text;
    // A leading stuffing dot is skipped.
    const qsizetype from = bytes.startsWith("..") ? 1 : 0;
    const qsizetype blank = bytes.indexOf(' ', from);
    // Every byte decodes to one character.
    const qsizetype nameChars = (blank < 0 ? bytes.size() : blank) - from;
    const QByteArrayView name = bytes.sliced(from, nameChars);
    if (nameChars > MaxGroupNameChars || !GroupNameBytesValid(name)) {
        ++m_listRefused;
        return;
    }
    // Past either cap, names are dropped but lines are still read until "."; the full text is said
    // once.
    if (m_listCount >= MaxGroups || m_listChars + nameChars > GroupList::MaxNameChars) {
        if (!m_listCutNoted) {
            m_listCutNoted = true;
            emit StatusText(GroupList::FullText());
        }
        return;
    }
    ++m_listCount;
    m_listChars += nameChars;
    m_arrivedGroups.append(Decoded(name));
}

void NewsClient::HandleHeaderLine(const QString& text)
{
    if (text == QLatin1String(".")) {
        // A header without Subject gives no cells and so no row.
        const QStringList cells = HeaderRowCells(HeaderText);
        if (!cells.isEmpty())
            emit HeaderRowReady(cells);
        if (m_headerCut) {
            ++m_walkCutHeaders;
            emit StatusText(CutHeaderText());
        }
        ReplyDone();
        NextArticle();
        return;
    }
    const QString headerLine = Unstuffed(text);
    // Each line adds 2 for its CR LF. Once the cap is passed, every later line of this header is
    // dropped too.
    if (m_headerCut || HeaderText.size() + headerLine.size() + 2 > MaxHeaderChars) {
        m_headerCut = true;
        return;
    }
    HeaderText += headerLine + QStringLiteral("\r\n");
}

void NewsClient::NextArticle()
{
    // The walk ends by itself at the group's last article or at the row cap, whichever
    // comes first, whatever the server answers to NEXT.
    if (m_walkLast >= 0 && m_walkArticle >= m_walkLast) {
        EndWalk(QStringLiteral("Headers listed up to article %1, the group's last").arg(m_walkLast));
        return;
    }
    // Every article visited gives at most one row.
    if (++m_walkArticles >= MaxHeaderRows) {
        EndWalk(QStringLiteral("The header list stops after %1 articles; the rest of the group is left out")
                    .arg(MaxHeaderRows));
        return;
    }
    // NEXT's reply is read in STAT state: 223 goes on to HEAD, and any other code ends the walk.
    SendCommand(QStringLiteral("NEXT"), QStringLiteral("STAT"));
}

void NewsClient::EndWalk(const QString& why)
{
    // Callers have already called ReplyDone before ending the walk.
    NewsState = QStringLiteral("None");
    emit StatusText(m_walkCutHeaders > 0 ? why + QStringLiteral("; ") + CutHeaderText() : why);
}

QString NewsClient::CutHeaderText() const
{
    return QStringLiteral("%1 headers longer than 64 KiB shown cut").arg(m_walkCutHeaders);
}

void NewsClient::HandleBodyLine(const QString& text, bool lineCut)
{
    bool last = false;
    if (!m_bodyStatusPassed) {
        m_bodyStatusPassed = true;
        // A status other than 222 is the only line, and ends the body at once.
        last = !text.startsWith(QStringLiteral("222"));
    } else {
        last = text == QLatin1String(".");
    }
    // Shown as received, the status line and the closing "." included.
    if (!m_bodyCut) {
        // Past the cap, the marker is added once and later lines are dropped, though the closing
        // "." still ends the reply.
        if (m_body.size() + text.size() + 2 > MaxBodyChars) {
            m_bodyCut = true;
            m_body += QStringLiteral("\r\n[The rest of this message is longer than 4 MiB and is not shown.]\r\n");
        } else {
            m_body += text + QStringLiteral("\r\n");
            if (lineCut)
                m_body += QStringLiteral("[The rest of this line is longer than 64 KiB and is not shown.]\r\n");
        }
        // The body is sent by FlushArrivals, once per piece of data.
        m_bodyDirty = true;
    }
    if (last) {
        NewsState = QStringLiteral("None");
        ReplyDone();
    }
}

void NewsClient::OnConnect()
{
    NewsConnected = true;
    // The greeting is due now.
    m_greetingDue = true;
    m_replyDue = true;
    if (IdleTimeoutMs > 0)
        m_idle.start(IdleTimeoutMs);
    emit ConnectedChanged(true);
    emit StatusText(QStringLiteral("Connected to ") + NewsHost);
}

void NewsClient::OnDataArrival()
{
    Feed(m_socket.GetData());
}

void NewsClient::OnPeerClose()
{
    // Data still buffered is handled before the connection is ended.
    Feed(m_socket.GetData());
    EndConnection();
    emit StatusText(QStringLiteral("Disconnected From ") + NewsHost);
    emit ConnectedChanged(false);
    emit ConnectOffered(true);
}

void NewsClient::OnError(int number, const QString& description)
{
    emit StatusText(QStringLiteral("Error ") + QString::number(number) + QChar(' ') + description);
    // Only an unknown host offers Connect again; other errors leave the links as they are.
    if (number == Winsock::sckHostNotFound)
        emit ConnectOffered(true);
}

void NewsClient::OnIdle()
{
    // A timeout after the reply came, or after a disconnect, does nothing.
    if (!m_replyDue || !NewsConnected)
        return;
    const QString host = NewsHost;
    EndConnection();
    // For example, an IdleTimeoutMs of 60000 reads "60 seconds".
    emit StatusText(QStringLiteral("No reply from %1 for %2 seconds: disconnected").arg(host).arg(IdleTimeoutMs / 1000));
    emit ConnectedChanged(false);
    emit ConnectOffered(true);
}
