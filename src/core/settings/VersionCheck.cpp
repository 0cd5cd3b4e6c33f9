// The new-version check's exchange and its judgement of the reply.
#include "core/settings/VersionCheck.h"

#include "core/FileNotSaved.h"
#include "core/TextHelpers.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/net/RawHttp.h"

#include <QRegularExpression>
#include <QWidget>

bool ReplyAnnouncesNewVersion(const QString& reply)
{
    // Without a multiline option, ^ anchors at the start of the whole reply. After "200" there
    // must come a space, a line end or the end of the text. "HTTP/1.0 200 OK" matches; "HTTP/1.1
    // 2000" and "HTTP/1.0 404" do not.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d+\\.\\d+ +200(?: |\\r|\\n|$)"));
    if (!statusLine.match(reply).hasMatch())
        return false;
    // The CRLF blank line is tried first and a bare LF one is accepted too; a reply with neither
    // never ended its headers. For "HTTP/1.0 200 OK\r\n\r\nNew version Available", the blank line
    // is at 15, so the search starts at 19. A phrase inside a header therefore does not count.
    qsizetype bodyStart = reply.indexOf(QStringLiteral("\r\n\r\n"));
    if (bodyStart >= 0) {
        bodyStart += 4;
    } else {
        bodyStart = reply.indexOf(QStringLiteral("\n\n"));
        if (bodyStart < 0)
            return false;
        bodyStart += 2;
    }
    return reply.indexOf(QStringLiteral("New version Available"), bodyStart) >= 0;
}

VersionCheck::VersionCheck(QWidget* window)
    : QObject(window)
    , m_wait(window)
{
    // The check's own, and so its window's: the window's retire finds it.
    Winsock1.setParent(this);
    // The buffer is emptied on each connect, so bytes from an earlier run never join this reply.
    connect(&Winsock1, &Winsock::ConnectEvent, this, [this] {
        VersionReply.clear();
        Winsock1.SendData(RawHttpRequest(VersionUrl));
    });
    connect(&Winsock1, &Winsock::DataArrival, this, [this] { VersionReply += Winsock1.GetData(); });
    // The socket can still hold unread bytes when it closes, so they are added before the reply is
    // written. Tell with an empty text clears the status label whether or not the write succeeded.
    connect(&Winsock1, &Winsock::CloseEvent, this, [this] {
        VersionReply += Winsock1.GetData();
        FileWriteError error = FileWriteError::None;
        const bool stored = WriteFileAtomic(VersionFile, VersionReply, &error);
        Winsock1.Close();
        Tell(QString());
        if (!stored) {
            // An older reply left in the file would answer for another day: the check failed.
            m_failed = true;
            LogFileNotSaved(error, VersionFile, QStringLiteral("Brixantello"), QStringLiteral("VersionCheck"));
            if (!Abandoned())
                SayFileNotSaved(VersionFile, QStringLiteral("The version check has no answer this time."), error);
        }
    });
    // An error closes the socket too, so the wait's closed-state test ends the wait without
    // waiting for the time-out.
    connect(&Winsock1, &Winsock::Error, this, [this](int number, const QString& description) {
        m_failed = true;
        Winsock1.Close();
        if (!Abandoned())
            MsgBox(m_wait.Window(), QStringLiteral("Error ") + description + QChar(' ') + QString::number(number));
    });
    // Close and Error are the two events after which the socket is finished, so the wait is woken
    // on both.
    m_wait.WakeOn(&Winsock1, &Winsock::CloseEvent);
    m_wait.WakeOn(&Winsock1, &Winsock::Error);
}

// Every message box and status text is gated on this. A window that is gone, or a program that is
// quitting, gets no more output.
bool VersionCheck::Abandoned() const
{
    return m_wait.WindowClosed() || m_wait.Quitting();
}

void VersionCheck::Tell(const QString& text)
{
    if (ShowInfo && !Abandoned())
        ShowInfo(text);
}

// The wait ends when the socket state is closed or after TimeoutSeconds. For example, 30.0 gives a
// 30000 ms bound. Any end other than the time-out counts as closed, including one caused by the
// window closing.
bool VersionCheck::WaitUntilClosed()
{
    const WaitEnd end = m_wait.Until([this] { return Winsock1.State() == Winsock::sckClosed; },
                                     qint64(TimeoutSeconds * 1000), 200);
    return end != WaitEnd::TimedOut;
}

VersionAnswer VersionCheck::Run()
{
    // Closing first drops any socket left from an earlier run before connecting again. m_failed is
    // reset so that an earlier failure cannot answer for this run.
    Winsock1.Close();
    m_failed = false;
    VersionFile = AppPath() + QStringLiteral("/Bri511.txt");
    VersionUrl = HostUrlText(Host::MakerWeb, QStringLiteral("/Bri511.txt"));
    Tell(QStringLiteral("Checking Brixantello Updates"));
    const HostAddress host = SocketAddress(Host::MakerWeb);
    Winsock1.Connect(host.name, host.port);
    const bool closed = WaitUntilClosed();
    // Abandonment is checked before the time-out, so a window that closed during the wait never
    // gets the time-out box.
    if (Abandoned()) {
        Winsock1.Close();
        return VersionAnswer::Abandoned;
    }
    if (!closed) {
        Winsock1.Close();
        Tell(QString());
        MsgBox(m_wait.Window(), QStringLiteral("The version check timed out: no answer from the server."), vbOKOnly | vbExclamation);
        return VersionAnswer::Failed;
    }
    // m_failed comes from a socket error or a reply that could not be stored. Both have already
    // been told, so only the status label is cleared.
    if (m_failed) {
        Tell(QString());
        return VersionAnswer::Failed;
    }
    // The judgement reads the stored file back rather than VersionReply, so it rests on what was
    // actually saved.
    return ReplyAnnouncesNewVersion(ReadFileText(VersionFile)) ? VersionAnswer::NewVersion : VersionAnswer::Latest;
}
