// The texts of one outgoing message, prepared before any network action: the
// checked envelope, the header block, the Date text and the dot-stuffed body.
#pragma once

#include <QDateTime>
#include <QString>

struct MailFields
{
    QString Server;
    QString FromName;
    QString FromAddress;
    QString ToName;
    QString ToAddress;
    QString Subject;
    QString Body;
};

struct PreparedMail
{
    QString MailFrom;     // "mail from: <address>" CR LF
    QString RcptTo;       // "rcpt to: <address>" CR LF
    QString Headers;      // From, Date, X-Mailer, To, Subject lines, each ended by CR LF,
                          // and the MIME lines when the body is quoted-printable
    QString BodyText;     // the body with CR LF line ends, one CR LF added, dot-stuffed
};

// "Mon, 14 Dec 2026 08:28:54 +0100": English names and the zone offset of the time given.
QString SmtpDateText(const QDateTime& when);

// True when the text holds a CR, LF or any other control character.
bool HasControlChars(const QString& text);

// A host name or IPv4/IPv6 literal without blanks or control characters.
bool IsHostName(const QString& text);

// Bare CR and bare LF become CR LF; CR LF stays.
QString NormaliseLineEnds(const QString& text);

// Puts one more "." in front of every line that begins with "." (lines ended by CR LF).
QString DotStuff(const QString& text);

// Longest line, without its CR LF, that every mail server must take.
constexpr qsizetype MaxMailLineLength = 998;

// True when a line of the text (lines ended by CR LF) is longer than MaxMailLineLength.
bool HasOverlongLine(const QString& text);

// The quoted-printable form of the bytes: hard line breaks (CR LF) kept, every other
// byte outside printable ASCII as "=XX", lines cut by soft breaks ("=" CR LF) so that
// none is longer than 76 characters.
QString QuotedPrintable(const QByteArray& bytes);

// Checks that no field can add a line to a command or the header block (the server
// judges the addresses themselves); on a fault returns false and a message for the
// user in error.
bool CheckMailFields(const MailFields& fields, QString* error);

// Builds the texts of the message; the fields must have passed CheckMailFields. A body
// whose lines all fit goes as typed; one with a longer line goes quoted-printable, so a
// long paragraph reaches the reader whole instead of being refused by the server.
PreparedMail PrepareMail(const MailFields& fields, const QDateTime& when);
