// The raw HTTP/1.0 request the program writes itself on a plain TCP socket.
#pragma once

#include <QByteArray>
#include <QString>

// "GET <url> HTTP/1.0", two Accept lines and an empty line, each ended by CR LF;
// no Host line. The URL is sent as it stands (absolute form), as windows-1252
// bytes; a URL holding CR, LF or another control character gives an empty
// request, because it would change the request's lines.
QByteArray RawHttpRequest(const QString& url);

// True when reply is a whole HTTP reply with a 2xx status: a status line, the
// headers and their empty line, a body that is not empty and, where the
// headers give a Content-Length, at least that many body bytes. Otherwise
// false with the reason in *why.
bool IsWholeHttpReply(const QByteArray& reply, QString* why = nullptr);
