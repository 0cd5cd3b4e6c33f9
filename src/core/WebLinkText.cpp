// Encoding and checking of the texts that go into research addresses.
#include "core/WebLinkText.h"

#include "platform/Shell.h"

#include <QUrl>

namespace WebLink {

namespace {

// Accepts only ASCII hex digits, so other Unicode digits never count as part of an escape.
bool IsHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// True when the text before the first colon is an ASCII letter followed by ASCII letters, digits,
// "+", "-" or ".". Examples: "mailto:x" gives true. "/a:b" gives false because the first character
// is "/". "12:30" gives false, and text with no colon gives false.
bool StartsWithScheme(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 1 || !text[0].isLetter() || text[0].unicode() > 127)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        if (c.unicode() > 127
            || !(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

} // namespace

// QUrl::toPercentEncoding encodes the UTF-8 bytes of the text. The result is pure ASCII, so
// reading it back as Latin-1 loses nothing.
QString Encode(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Example: "/a b#c?x=1" gives "/a%20b%23c?x=1". A ready-made escape such as "%2F" is kept as it
// is, while "%zz" becomes "%25zz".
std::optional<QString> PagePath(const QString &path)
{
    if (path.startsWith(QLatin1String("//")) || StartsWithScheme(path))
        return std::nullopt;
    // Characters a path and its query may hold as they are; the rest is encoded.
    static const QByteArray kKeep = QByteArrayLiteral("/?&=;:@!$'()*+,");
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        // i + 2 < size guarantees both hex digits exist. A "%" near the end of the path is
        // therefore encoded as "%25".
        if (c == QLatin1Char('%') && i + 2 < path.size() && IsHex(path[i + 1]) && IsHex(path[i + 2])) {
            out += c; // an escape the page already made
            continue;
        }
        if (c.unicode() < 128 && (c.isLetterOrNumber() || kKeep.contains(char(c.unicode()))))
            out += c;
        else
            out += Encode(QString(c));
    }
    return out;
}

QString At(Host host, const QString &pathAndQuery)
{
    return HostUrlText(host, pathAndQuery);
}

// Leading and trailing blanks are trimmed. Control characters and backslashes are refused before
// QUrl parses the text leniently. The final check runs on the fully encoded form, so the text
// returned is exactly the text that was checked.
std::optional<QString> StoredAddress(const QString &cell)
{
    const QString text = cell.trimmed();
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\'))
            return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString encoded = url.toString(QUrl::FullyEncoded);
    if (!IsWebLink(encoded))
        return std::nullopt;
    return encoded;
}

// Parses strictly and accepts only http or https. port(80) treats an address without a port as
// port 80, and that is compared with each table entry's port. The host must equal a table name
// exactly.
bool OnTableHost(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    for (int i = 0; i < int(Host::Count); ++i) {
        const HostAddress a = SocketAddress(Host(i));
        if (u.host() == a.name && u.port(80) == a.port)
            return true;
    }
    return false;
}

} // namespace WebLink
