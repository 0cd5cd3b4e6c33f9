// Builds the raw HTTP/1.0 request.
#include "RawHttp.h"

#include "platform/AnsiText.h"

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
