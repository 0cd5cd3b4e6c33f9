// Fixed values of the mail side: the name we greet servers with, the maker's
// support address, the version text quoted in mails, and example hosts for prompts.
#pragma once

#include <QString>

namespace MailConfig {

// Domain sent after "HELO"; one name for every message.
inline const QString HeloDomain = QStringLiteral("brixantello.example.com");
// Recipient of the error log, the support request and the queued feedback.
inline const QString SupportAddress = QStringLiteral("support@telvor.example.com");
inline const QString SupportName = QStringLiteral("Telvor");
// The program's trademark text from its version information.
inline const QString VersionText = QStringLiteral("Telvor Brixantello 5.1");

// A fictitious provider, used only as examples inside prompts and labels.
inline const QString ExampleMailServer = QStringLiteral("mail.example.net");
inline const QString ExampleNewsServer = QStringLiteral("news.example.net");
inline const QString ExampleAddress = QStringLiteral("you@example.net");

// Standard SMTP port.
constexpr int SmtpPort = 25;
// Bound of each wait for a server reply, in seconds.
constexpr double ReplyTimeoutSeconds = 50.0;

} // namespace MailConfig
