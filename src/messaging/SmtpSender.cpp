// The SMTP exchange of one message, with bounded waits for each reply.
#include "messaging/SmtpSender.h"

#include "core/ErrorLog.h"
#include "messaging/MailMessageBox.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/YieldWait.h"
#include "platform/runtime/VbError.h"

#include <QTcpSocket>
#include <QWidget>
#include <algorithm>
#include <utility>

SmtpSender::SmtpSender(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // The sender's own, and so its window's: the window's retire finds it.
    m_socket.setParent(this);
    Clock = [] { return QDateTime::currentDateTime(); };
    ShowMessage = [](const QString& text, bool information) { ShowMailMessage(text, information); };
    connect(&m_socket, &Winsock::DataArrival, this, &SmtpSender::OnDataArrival);
    connect(&m_socket, &Winsock::Error, this, &SmtpSender::OnSocketError);
    connect(&m_socket, &Winsock::CloseEvent, this, &SmtpSender::OnPeerClose);
}

void SmtpSender::SetStatus(const QString& text)
{
    m_status = text;
    emit StatusChanged(text);
}

void SmtpSender::OnDataArrival()
{
    ReplyBuffer.Feed(m_socket.GetData());
}

void SmtpSender::OnSocketError(int number, const QString& description)
{
    ReplyBuffer.Feed(m_socket.GetData());
    m_socketFailed = true;
    m_socketError = description + QChar(' ') + QString::number(number);
}

void SmtpSender::OnPeerClose()
{
    ReplyBuffer.Feed(m_socket.GetData());
    if (!m_socketFailed) {
        m_socketFailed = true;
        m_socketError = QStringLiteral("The mail server closed the connection.");
    }
}

void SmtpSender::Fail(const QString& message, bool information)
{
    if (m_quiet || m_abandoned)
        return;
    m_lastError = message;
    if (ShowMessage)
        ShowMessage(message, information);
}

WaitEnd SmtpSender::AwaitReply()
{
    // A window closed between two waits ends the exchange as one closed during a wait.
    if ((m_windowShown && (!m_window || !m_window->isVisible())) || WindowClosing(m_window))
        return WaitEnd::Closed;
    // The window events run while we wait; the socket's events wake the wait.
    YieldWait wait(m_window);
    wait.WakeOn(&m_socket, &Winsock::DataArrival);
    wait.WakeOn(&m_socket, &Winsock::Error);
    wait.WakeOn(&m_socket, &Winsock::CloseEvent);
    const qint64 limit = static_cast<qint64>(TimeoutSeconds * 1000.0);
    return wait.Until([this] { return ReplyBuffer.HasReply() || m_socketFailed; }, std::max<qint64>(limit, 0));
}

bool SmtpSender::WaitForReply(const QString& code)
{
    // An exchange whose window closed or whose program quits waits for nothing more.
    if (m_abandoned)
        return false;
    switch (AwaitReply()) {
    case WaitEnd::Done:
        break;
    case WaitEnd::TimedOut:
        Fail(QStringLiteral("SMTP service error, timed out while waiting for response"), true);
        return false;
    case WaitEnd::Closed:
        // The user closed the window: the exchange ends here, and the window says so.
        m_abandoned = true;
        m_windowClosed = true;
        m_lastError = QStringLiteral("The window was closed before the mail server answered.");
        return false;
    case WaitEnd::Quitting:
        // The program is going: the exchange ends here, with nothing more to say.
        m_abandoned = true;
        m_lastError = QStringLiteral("The program quit before the mail server answered.");
        return false;
    }
    if (!ReplyBuffer.HasReply()) {
        Fail(m_socketError, false);
        return false;
    }
    const SmtpReply reply = ReplyBuffer.TakeReply();
    if (reply.Code == code)
        return true;
    Fail(QStringLiteral("SMTP service error, impromper response code. Code should have been: ") + code
             + QStringLiteral(" Code recieved: ") + reply.Text,
         true);
    return false;
}

bool SmtpSender::SendLine(const QString& text)
{
    if (m_socket.SendData(text))
        return true;
    const QString description = m_socketFailed
        ? m_socketError
        : QStringLiteral("Wrong protocol or connection state for the requested transaction or request ")
            + QString::number(Winsock::sckBadState);
    Fail(description, false);
    return false;
}

void SmtpSender::CloseSocket()
{
    // The control drops its line at once; hand what is still buffered (our "quit")
    // to the system first so the server sees the goodbye.
    for (QTcpSocket* line : m_socket.findChildren<QTcpSocket*>())
        line->flush();
    m_socket.Close();
}

void SmtpSender::StopExchange()
{
    // Politely end the session when the line is still up: the "quit" needs the event
    // loop to reach the wire, so wait a short while for the goodbye before dropping it
    // (not when the window closed or the program quits: then the line goes at once).
    if (m_socket.State() == Winsock::sckConnected && m_socket.SendData(QStringLiteral("quit\r\n"))
        && !m_abandoned) {
        const bool quiet = std::exchange(m_quiet, true);
        const double bound = std::exchange(TimeoutSeconds, std::min(TimeoutSeconds, 5.0));
        ReplyBuffer.Clear();
        WaitForReply(QStringLiteral("221"));
        TimeoutSeconds = bound;
        m_quiet = quiet;
    }
    CloseSocket();
}

bool SmtpSender::SendEmail(const QString& server, const QString& fromName, const QString& fromAddress,
                           const QString& toName, const QString& toAddress, const QString& subject,
                           const QString& body)
{
    if (m_busy || m_socket.State() != Winsock::sckClosed) {
        // The message names the socket's state, as the busy check always has.
        m_lastError = QChar(' ') + QString::number(m_socket.State());
        if (ShowMessage)
            ShowMessage(m_lastError, false);
        return false;
    }

    const MailFields fields{server, fromName, fromAddress, toName, toAddress, subject, body};
    QString fault;
    if (!CheckMailFields(fields, &fault)) {
        Fail(fault, false);
        return false;
    }
    const PreparedMail mail = PrepareMail(fields, Clock ? Clock() : QDateTime::currentDateTime());

    m_busy = true;
    m_abandoned = false;
    m_windowClosed = false;
    m_windowShown = m_window && m_window->isVisible();
    m_lastError.clear();
    m_socketFailed = false;
    m_socketError.clear();
    ReplyBuffer.Clear();

    const bool sent = [&] {
        m_socket.Connect(server, Port);
        if (!WaitForReply(QStringLiteral("220")))
            return false;
        SetStatus(QStringLiteral("Connecting...."));
        if (!SendLine(QStringLiteral("HELO ") + MailConfig::HeloDomain + QStringLiteral("\r\n"))
            || !WaitForReply(QStringLiteral("250")))
            return false;
        SetStatus(QStringLiteral("Connected"));
        if (!SendLine(mail.MailFrom))
            return false;
        SetStatus(QStringLiteral("Sending Message"));
        if (!WaitForReply(QStringLiteral("250")))
            return false;
        if (!SendLine(mail.RcptTo) || !WaitForReply(QStringLiteral("250")))
            return false;
        if (!SendLine(QStringLiteral("data\r\n")) || !WaitForReply(QStringLiteral("354")))
            return false;
        if (!SendLine(mail.Headers + QStringLiteral("\r\n")) || !SendLine(mail.BodyText + QStringLiteral("\r\n"))
            || !SendLine(QStringLiteral(".\r\n")) || !WaitForReply(QStringLiteral("250")))
            return false;
        return true;
    }();

    if (sent) {
        // The message is accepted; the goodbye is a courtesy and no longer decides success.
        // A server that hangs up without its "221" is not worth a message.
        const bool quiet = std::exchange(m_quiet, true);
        if (SendLine(QStringLiteral("quit\r\n"))) {
            SetStatus(QStringLiteral("Disconnecting"));
            WaitForReply(QStringLiteral("221"));
        }
        m_quiet = quiet;
        CloseSocket();
    } else {
        StopExchange();
    }
    m_busy = false;
    return sent;
}

bool SendEmail(const QString& server, const QString& fromName, const QString& fromAddress, const QString& toName,
               const QString& toAddress, const QString& subject, const QString& body)
{
    SmtpSender sender;
    return sender.SendEmail(server, fromName, fromAddress, toName, toAddress, subject, body);
}

int OutboxSmtpPort = MailConfig::SmtpPort;

bool SendEmailLogged(const QString& server, const QString& fromName, const QString& fromAddress, const QString& toName,
                     const QString& toAddress, const QString& subject, const QString& body, int port)
{
    SmtpSender sender;
    sender.Port = port;
    sender.ShowMessage = [](const QString& text, bool) {
        LogError(text, 0, QString::fromLatin1(ProgramErrorSource), QStringLiteral("frmEmail_SendEmail"));
    };
    return sender.SendEmail(server, fromName, fromAddress, toName, toAddress, subject, body);
}
