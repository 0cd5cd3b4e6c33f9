// The raw HTTP/1.0 request the program writes itself on a plain TCP socket, and what a
// reply to it stores.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// "GET <url> HTTP/1.0", two Accept lines and an empty line, each ended by CR LF;
// no Host line. The URL is sent as it stands (absolute form), as windows-1252
// bytes; a URL holding CR, LF or another control character gives an empty
// request, because it would change the request's lines.
QByteArray RawHttpRequest(const QString& url);

// The page a whole HTTP reply with a 2xx status stores: its status line, its headers and
// their empty line, and its body. A chunked body is stored decoded, its Transfer-Encoding
// line left out (the stored body is no longer chunked) and its trailers dropped. nullopt,
// with the reason in *why, when the reply is not HTTP, ends in its headers, has another
// status, has an empty body, has fewer body bytes than its Content-Length, has a transfer
// coding other than chunked, or has a chunked body that is malformed, larger than cap
// bytes or cut before its last chunk.
std::optional<QByteArray> WholeHttpPage(const QByteArray& reply, qint64 cap, QString* why = nullptr);

// The data of a chunked body: hexadecimal sizes in either case, chunk extensions skipped,
// each line ended by CR LF or LF, the trailer after the last (size 0) chunk ignored.
// nullopt, with the reason in *why, for a size that is no hexadecimal number, a chunk or
// data over cap bytes, data not followed by its line end, or a body that ends before its
// last chunk.
std::optional<QByteArray> DecodeChunkedBody(QByteArrayView body, qint64 cap, QString* why = nullptr);
