// Preparation and checks of one outgoing message's texts.
#include "messaging/SmtpText.h"

#include "messaging/MailConfig.h"
#include "platform/files/AnsiText.h"

#include <QLocale>

QString SmtpDateText(const QDateTime& when)
{
    // Mail readers expect English names whatever the user's language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const int offset = when.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return english.toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
        + QStringLiteral(" %1%2%3")
              .arg(offset < 0 ? QChar('-') : QChar('+'))
              .arg(minutes / 60, 2, 10, QChar('0'))
              .arg(minutes % 60, 2, 10, QChar('0'));
}

bool HasControlChars(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool IsHostName(const QString& text)
{
    if (text.isEmpty() || text.size() > 255 || HasControlChars(text))
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
            || u == '.' || u == ':' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString NormaliseLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QChar('\n'))
                ++i;
        } else if (c == QChar('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString DotStuff(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    bool lineStart = true;
    for (const QChar c : text) {
        if (lineStart && c == QChar('.'))
            out += QChar('.');
        out += c;
        lineStart = (c == QChar('\n'));
    }
    return out;
}

bool HasOverlongLine(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0)
            end = text.size();
        if (end - start > MaxMailLineLength)
            return true;
        start = end + 2;
    }
    return false;
}

QString QuotedPrintable(const QByteArray& bytes)
{
    // Readers join soft-broken pieces, so 76 characters a line is only the limit of
    // the encoded form, not of the paragraph the user typed.
    constexpr qsizetype MaxEncodedLine = 76;
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() + bytes.size() / 8);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            out += QStringLiteral("\r\n");
            lineLength = 0;
            ++i;
            continue;
        }
        const bool lineEnds = i + 1 >= bytes.size() || (bytes.at(i + 1) == '\r' && i + 2 < bytes.size()
                                                          && bytes.at(i + 2) == '\n');
        // A blank at the end of a line would be lost in transport, so it is encoded too.
        const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !lineEnds);
        QString piece;
        if (literal) {
            piece = QChar(b);
        } else {
            piece = QChar('=');
            piece += QChar(hex[b >> 4]);
            piece += QChar(hex[b & 15]);
        }
        // Room is left for the "=" of a soft break unless this piece ends the line.
        const qsizetype room = lineEnds ? MaxEncodedLine : MaxEncodedLine - 1;
        if (lineLength + piece.size() > room) {
            out += QStringLiteral("=\r\n");
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

bool CheckMailFields(const MailFields& f, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!IsHostName(f.Server))
        return fail(QStringLiteral("The mail server \"%1\" is not a host name.").arg(f.Server.simplified()));
    // The addresses are written bare into the envelope, as typed ("-" included): only a
    // line break, which would start a command of its own, is refused here.
    if (HasControlChars(f.FromAddress))
        return fail(QStringLiteral("The sender's address must not hold line breaks or control characters."));
    if (HasControlChars(f.ToAddress))
        return fail(QStringLiteral("The recipient's address must not hold line breaks or control characters."));
    if (HasControlChars(f.FromName))
        return fail(QStringLiteral("The sender's name must not hold line breaks or control characters."));
    if (HasControlChars(f.ToName))
        return fail(QStringLiteral("The recipient's name must not hold line breaks or control characters."));
    if (HasControlChars(f.Subject))
        return fail(QStringLiteral("The subject must not hold line breaks or control characters."));
    return true;
}

PreparedMail PrepareMail(const MailFields& f, const QDateTime& when)
{
    const QString crlf = QStringLiteral("\r\n");
    PreparedMail m;
    m.MailFrom = QStringLiteral("mail from: ") + f.FromAddress + crlf;
    m.RcptTo = QStringLiteral("rcpt to: ") + f.ToAddress + crlf;
    m.Headers = QStringLiteral("From: ") + f.FromName + crlf
        + QStringLiteral("Date: ") + SmtpDateText(when) + crlf
        + QStringLiteral("X-Mailer: VUV Reporter v 2.x") + crlf
        + QStringLiteral("To: ") + f.ToName + crlf
        + QStringLiteral("Subject: ") + f.Subject + crlf;
    // Line ends are made uniform first, so a lone "." behind a bare LF is stuffed too.
    const QString body = NormaliseLineEnds(f.Body) + crlf;
    m.BodyText = DotStuff(body);
    if (HasOverlongLine(m.BodyText)) {
        // The bytes on the wire are windows-1252, so that is the charset the reader decodes.
        m.Headers += QStringLiteral("MIME-Version: 1.0") + crlf
            + QStringLiteral("Content-Type: text/plain; charset=windows-1252") + crlf
            + QStringLiteral("Content-Transfer-Encoding: quoted-printable") + crlf;
        m.BodyText = DotStuff(QuotedPrintable(EncodeAnsi(body)));
    }
    return m;
}
