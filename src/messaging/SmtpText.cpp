// Preparation and checks of one outgoing message's texts.
#include "messaging/SmtpText.h"

#include "messaging/MailConfig.h"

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

namespace {

bool IsDomain(const QString& domain)
{
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    const QStringList labels = domain.split(QChar('.'));
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QChar('-')) || label.endsWith(QChar('-')))
            return false;
        for (const QChar c : label) {
            const ushort u = c.unicode();
            const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
            if (!ok)
                return false;
        }
    }
    return true;
}

bool IsLocalPart(const QString& local)
{
    if (local.isEmpty() || local.size() > 64 || local.startsWith(QChar('.')) || local.endsWith(QChar('.'))
        || local.contains(QStringLiteral("..")))
        return false;
    static const QString allowed = QStringLiteral("!#$%&'*+-/=?^_`{|}~.");
    for (const QChar c : local) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || allowed.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool IsMailAddress(const QString& text)
{
    const qsizetype at = text.lastIndexOf(QChar('@'));
    if (at <= 0)
        return false;
    return IsLocalPart(text.left(at)) && IsDomain(text.mid(at + 1));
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

bool CheckMailFields(const MailFields& f, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!IsHostName(f.Server))
        return fail(QStringLiteral("The mail server \"%1\" is not a host name.").arg(f.Server.simplified()));
    if (!IsMailAddress(f.FromAddress))
        return fail(QStringLiteral("The sender's address \"%1\" is not an e-mail address.").arg(f.FromAddress.simplified()));
    if (!IsMailAddress(f.ToAddress))
        return fail(QStringLiteral("The recipient's address \"%1\" is not an e-mail address.").arg(f.ToAddress.simplified()));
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
    m.BodyText = DotStuff(NormaliseLineEnds(f.Body) + crlf);
    return m;
}
