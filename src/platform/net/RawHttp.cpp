// Builds the raw HTTP/1.0 request and judges its reply.
#include "RawHttp.h"

#include "platform/files/AnsiText.h"

#include <QList>

#include <algorithm>

namespace {

std::nullopt_t Fail(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The header's name, lower case, when line is a header line ("" for a folded line).
QByteArray HeaderName(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.startsWith(' ') || line.startsWith('\t'))
        return {};
    return line.first(colon).trimmed().toByteArray().toLower();
}

} // namespace

QByteArray RawHttpRequest(const QString& url)
{
    for (const QChar c : url) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    QByteArray request("GET ");
    request += EncodeAnsi(url);
    request += " HTTP/1.0\r\n"
               "Accept: */*\r\n"
               "Accept: text/html\r\n"
               "\r\n";
    return request;
}

std::optional<QByteArray> DecodeChunkedBody(QByteArrayView body, qint64 cap, QString* why)
{
    const auto cut = [why] { return Fail(why, QStringLiteral("Reply cut short before its last chunk")); };
    QByteArray data;
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = body.indexOf('\n', at);
        if (lineEnd < 0)
            return cut();
        // chunk-size [ BWS ";" chunk-ext ] CRLF
        const QByteArrayView line = body.sliced(at, lineEnd - at);
        qsizetype i = 0;
        qint64 size = 0;
        for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
            // Checked before it grows, so that no run of digits can overflow it.
            const int digit = HexDigit(line[i]);
            if (size > (cap - digit) / 16)
                return Fail(why, QStringLiteral("Chunk larger than %1 bytes").arg(cap));
            size = size * 16 + digit;
        }
        qsizetype rest = i;
        while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t'))
            ++rest;
        const bool ended = rest == line.size() || (rest == line.size() - 1 && line[rest] == '\r');
        if (i == 0 || (!ended && line[rest] != ';'))
            return Fail(why, QStringLiteral("Malformed chunk size"));
        at = lineEnd + 1;
        // The last chunk: what follows is the trailer, of no use to the page.
        if (size == 0)
            return data;
        if (body.size() - at < size)
            return cut();
        if (data.size() + size > cap)
            return Fail(why, QStringLiteral("Page larger than %1 bytes").arg(cap));
        data += body.sliced(at, size);
        at += size;
        // Each chunk's data is followed by CR LF (LF alone taken too).
        if (at < body.size() && body[at] == '\r')
            ++at;
        if (at >= body.size())
            return cut();
        if (body[at] != '\n')
            return Fail(why, QStringLiteral("Chunk not followed by its line end"));
        ++at;
    }
}

std::optional<QByteArray> WholeHttpPage(const QByteArray& reply, qint64 cap, QString* why)
{
    if (!reply.startsWith("HTTP/"))
        return Fail(why, QStringLiteral("Not an HTTP reply"));
    qsizetype headEnd = reply.indexOf("\r\n\r\n");
    qsizetype bodyStart = headEnd + 4;
    const qsizetype lfEnd = reply.indexOf("\n\n");
    if (lfEnd >= 0 && (headEnd < 0 || lfEnd < headEnd)) {
        headEnd = lfEnd;
        bodyStart = lfEnd + 2;
    }
    if (headEnd < 0)
        return Fail(why, QStringLiteral("Reply ended in its headers"));
    const QList<QByteArray> lines = reply.left(headEnd).split('\n');
    const QList<QByteArray> status = lines.first().trimmed().split(' ');
    bool numeric = false;
    const int code = status.size() >= 2 ? status[1].toInt(&numeric) : 0;
    if (!numeric || code < 200 || code > 299)
        return Fail(why, QStringLiteral("HTTP status ") + QString::fromLatin1(status.value(1)));

    // Transfer codings in the order they were applied; a Content-Length does not count
    // beside them.
    // A line that starts with a blank or tab goes on with the field before it.
    QList<QByteArray> fields;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if ((lines[i].startsWith(' ') || lines[i].startsWith('\t')) && !fields.isEmpty())
            fields.last() += ' ' + lines[i].trimmed();
        else
            fields << lines[i].trimmed();
    }
    QList<QByteArray> codings;
    qint64 declared = -1;
    for (const QByteArray& field : fields) {
        const QByteArray name = HeaderName(field);
        const QByteArray value = field.mid(field.indexOf(':') + 1).trimmed();
        if (name == "transfer-encoding") {
            for (const QByteArray& coding : value.split(',')) {
                // "identity" changes nothing; old servers still name it.
                const QByteArray lower = coding.trimmed().toLower();
                if (!lower.isEmpty() && lower != "identity")
                    codings << lower;
            }
        } else if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            if (ok)
                declared = std::max(declared, length);
        }
    }
    if (codings.isEmpty()) {
        const qint64 body = reply.size() - bodyStart;
        if (body <= 0)
            return Fail(why, QStringLiteral("Empty reply"));
        if (body < declared)
            return Fail(why, QStringLiteral("Reply cut short (%1 of %2 bytes)").arg(body).arg(declared));
        return reply;
    }
    if (codings != QList<QByteArray>{"chunked"})
        return Fail(why, QStringLiteral("Transfer coding not understood: ") + QString::fromLatin1(codings.join(", ")));

    const std::optional<QByteArray> body = DecodeChunkedBody(QByteArrayView(reply).sliced(bodyStart), cap, why);
    if (!body)
        return std::nullopt;
    if (body->isEmpty())
        return Fail(why, QStringLiteral("Empty reply"));
    // The head as it came, but for the Transfer-Encoding lines (and their folded lines).
    QByteArray page;
    page.reserve(bodyStart + body->size());
    bool dropping = false;
    for (qsizetype at = 0; at < bodyStart;) {
        qsizetype end = reply.indexOf('\n', at);
        end = end < 0 || end >= bodyStart ? bodyStart : end + 1;
        const QByteArrayView line = QByteArrayView(reply).sliced(at, end - at);
        const bool folded = at > 0 && (line.startsWith(' ') || line.startsWith('\t'));
        if (!folded)
            dropping = at > 0 && HeaderName(line) == "transfer-encoding";
        if (!dropping)
            page += line;
        at = end;
    }
    return page + *body;
}
