// Builds the raw HTTP/1.0 request.
#include "RawHttp.h"

#include <QStringEncoder>

QByteArray RawHttpRequest(const QString& url)
{
    for (const QChar c : url) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    QStringEncoder encode("windows-1252");
    QByteArray request("GET ");
    request += QByteArray(encode(url));
    request += " HTTP/1.0\r\n"
               "Accept: */*\r\n"
               "Accept: text/html\r\n"
               "\r\n";
    return request;
}
