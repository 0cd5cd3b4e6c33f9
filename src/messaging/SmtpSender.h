// Sends one plain-text message to a mail server over one connection: greeting,
// HELO, envelope, message, quit. Synchronous for its caller, yielding while it waits.
#pragma once

#include "messaging/MailConfig.h"
#include "messaging/SmtpReplyReader.h"
#include "messaging/SmtpText.h"
#include "platform/events/YieldWait.h"
#include "platform/net/Winsock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class SmtpSender : public QObject
{
    Q_OBJECT
public:
    // window: the window the exchange is started from, or null. The sender is the window's
    // (its QObject child), so that the window's retire, when the window is closing, drops the
    // sender's line with the window's other sockets; and once the window has been shown, its
    // close by any route ends the exchange (WindowClosed() tells so afterwards).
    explicit SmtpSender(QWidget* window = nullptr);

    // Where and how long to wait; tests point these at a local peer and a short bound.
    int Port = MailConfig::SmtpPort;
    double TimeoutSeconds = MailConfig::ReplyTimeoutSeconds;
    // The time written into the Date header; the machine's clock unless a test sets it.
    std::function<QDateTime()> Clock;
    // Shows the sender's failure messages (OK button only, no title of their own).
    // Defaults to the program's message box.
    std::function<void(const QString& text, bool information)> ShowMessage;

    // Sends one message. True only when the server accepted it (the "250" after the
    // data); on any fault the exchange stops, "quit" is sent when connected, the
    // socket is closed and a message is shown. Each wait for the server ends at once when
    // the program quits or the window closes: the exchange then stops without a message
    // (the "quit" is still handed to the server while the line is up, but not waited for;
    // a window released while shown has had its line dropped by its retire).
    bool SendEmail(const QString& server, const QString& fromName, const QString& fromAddress,
                   const QString& toName, const QString& toAddress, const QString& subject,
                   const QString& body);

    bool Busy() const { return m_busy; }
    // The last progress text ("Connecting....", "Connected", ...).
    QString StatusText() const { return m_status; }
    // Why the last SendEmail failed; empty after a success.
    QString LastError() const { return m_lastError; }
    // The last SendEmail ended because its window closed (or is closing).
    bool WindowClosed() const { return m_windowClosed; }

    Winsock& Winsock1() { return m_socket; }

signals:
    void StatusChanged(const QString& text);

private:
    WaitEnd AwaitReply();
    bool WaitForReply(const QString& code);
    bool SendLine(const QString& text);
    void SetStatus(const QString& text);
    void Fail(const QString& message, bool information);
    void StopExchange();
    void CloseSocket();
    void OnDataArrival();
    void OnSocketError(int number, const QString& description);
    void OnPeerClose();

    QPointer<QWidget> m_window;
    Winsock m_socket;
    SmtpReplyReader ReplyBuffer;
    bool m_busy = false;
    bool m_quiet = false;          // waits of the goodbye show and record nothing
    bool m_abandoned = false;      // the program quit or the window closed: nothing more is said
    bool m_windowClosed = false;
    bool m_windowShown = false;    // the window was up when the exchange began
    bool m_socketFailed = false;
    QString m_socketError;
    QString m_status;
    QString m_lastError;
};

// Sends one message on a private sender that lives only for this call (the way the
// update run, the error-log mail and the support request send). True when accepted.
bool SendEmail(const QString& server, const QString& fromName, const QString& fromAddress, const QString& toName,
               const QString& toAddress, const QString& subject, const QString& body);

// The port the update run's outbox mail goes to; tests point it at a local server.
extern int OutboxSmtpPort;

// The same for a run that opens no boxes (the update run mailing the outbox): a failure
// is appended to the error log instead of shown; the result tells the caller.
bool SendEmailLogged(const QString& server, const QString& fromName, const QString& fromAddress, const QString& toName,
                     const QString& toAddress, const QString& subject, const QString& body,
                     int port = MailConfig::SmtpPort);
