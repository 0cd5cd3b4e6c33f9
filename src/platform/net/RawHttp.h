// The raw HTTP/1.0 request the program writes itself on a plain TCP socket.
#pragma once

#include <QByteArray>
#include <QString>

// "GET <url> HTTP/1.0", two Accept lines and an empty line, each ended by CR LF;
// no Host line. The URL is sent as it stands (absolute form), as windows-1252
// bytes; a URL holding CR, LF or another control character gives an empty
// request, because it would change the request's lines.
QByteArray RawHttpRequest(const QString& url);
