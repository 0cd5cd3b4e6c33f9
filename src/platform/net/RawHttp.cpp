// Builds the raw HTTP/1.0 request.
#include "RawHttp.h"

#include "platform/AnsiText.h"

#include <QList>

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

bool IsWholeHttpReply(const QByteArray& reply, QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!reply.startsWith("HTTP/"))
        return fail(QStringLiteral("Not an HTTP reply"));
    qsizetype headEnd = reply.indexOf("\r\n\r\n");
    qsizetype bodyStart = headEnd + 4;
    const qsizetype lfEnd = reply.indexOf("\n\n");
    if (lfEnd >= 0 && (headEnd < 0 || lfEnd < headEnd)) {
        headEnd = lfEnd;
        bodyStart = lfEnd + 2;
    }
    if (headEnd < 0)
        return fail(QStringLiteral("Reply ended in its headers"));
    const QList<QByteArray> lines = reply.left(headEnd).split('\n');
    const QList<QByteArray> status = lines.first().trimmed().split(' ');
    bool numeric = false;
    const int code = status.size() >= 2 ? status[1].toInt(&numeric) : 0;
    if (!numeric || code < 200 || code > 299)
        return fail(QStringLiteral("HTTP status ") + QString::fromLatin1(status.value(1)));
    const qint64 body = reply.size() - bodyStart;
    if (body <= 0)
        return fail(QStringLiteral("Empty reply"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 declared = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (ok && body < declared)
            return fail(QStringLiteral("Reply cut short (%1 of %2 bytes)").arg(body).arg(declared));
    }
    return true;
}
