// The error-log mail.
#include "messaging/mail/SendErrorLog.h"

#include "core/Connection.h"
#include "core/MainHost.h"
#include "core/TextHelpers.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/MailConfig.h"
#include "messaging/SmtpSender.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"

std::function<void(const QString&)> ErrorLogStatusHook;
// Read each time a mail is built, so a change applies to the next send.
int ErrorLogSmtpPort = MailConfig::SmtpPort;

namespace {

// The hook, when set, replaces the host panel entirely; with neither a hook nor a host the text is
// dropped.
void Status(const QString& text)
{
    if (ErrorLogStatusHook)
        ErrorLogStatusHook(text);
    else if (MainHost* host = Host())
        host->SetPanelText(6, text);
}

} // namespace

void SendErrorLog()
{
    if (!CheckConnection())
        return;
    Status(QStringLiteral("Sending Error Log.."));
    const QString log = ReadFileText(AppFile(QStringLiteral("ErrorLog.txt")));
    if (log.isEmpty()) {
        MsgBox(QStringLiteral("Your Error Log is empty.\r\n"
                              "Click on 'Start' menu, select 'Email' -> 'Bug Report', and report on bug."),
               vbExclamation, QStringLiteral("Empty Error Log"));
        return;
    }
    QString server = SettingText(QStringLiteral("EmailServer"));
    // Fewer than two characters counts as no server, so an empty or one-letter setting leads to
    // the prompt, and an answer that short ends the send.
    if (server.size() < 2) {
        MsgBox(QStringLiteral("Missing mail server"), vbCritical, QStringLiteral("Enter mail server in options"));
        Status(QStringLiteral("No Email Server"));
        // Only an example is shown; the user types the server (used for this mail only).
        server = InputBox(QStringLiteral("Please enter your mail server address.\r\nEx.: \"") + MailConfig::ExampleMailServer
                              + QStringLiteral("\""),
                          QStringLiteral("Mail Server"));
        if (server.size() < 2)
            return;
    }
    QString sender = SettingText(QStringLiteral("Email"));
    // The same fallback serves as both the sender's name and address in the call below.
    if (sender.size() < 2)
        sender = QStringLiteral("-");
    SmtpSender mail;
    mail.Port = ErrorLogSmtpPort;
    const bool sent = mail.SendEmail(server, sender, sender, MailConfig::SupportName, MailConfig::SupportAddress,
                                     QStringLiteral("Brixantello User Error Log"), log);
    // The status changes only after the send returns, with events run on both sides so the label
    // can update.
    DoEvents();
    Status(sent ? QStringLiteral("Error Log Sent") : QStringLiteral("Error Log Not Sent"));
    DoEvents();
}
