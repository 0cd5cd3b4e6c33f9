// Raw HTTP/1.0 page fetch on the main window's one TCP socket: the socket's
// event handlers collect the reply and write it whole when the peer closes.
#pragma once

#include <QString>

#include "FetchFailure.h"

class Winsock;

// Connects the four socket events to the engine's handlers.
void AttachSocketHandlers(Winsock* socket);

// Yields until the main window's socket is closed. Bounded: after
// Downloads().SocketTimeoutSeconds the socket is closed and the transfer
// dropped. With endOnStop, a Stop also ends a transfer whose connection is
// not open yet.
void WinsockWait(bool endOnStop = true);

// Closes the main window's socket, ending any transfer still open on it.
void CloseSocket();

// One raw fetch: waits for an earlier transfer, sets target, URL and caption,
// connects to host:port and, when wait is true, waits for the reply. The reply
// (status line, headers, body; a chunked body decoded) plus CR LF replaces the
// target file when the peer closes the connection after a whole 2xx reply and
// the stored bytes number at least minBytes; anything else keeps the old file
// byte for byte and is logged (a good reply the disk refused as not stored, with its
// cause). Without wait the result is Failed: the reply is stored later.
Fetched SocketGetChecked(const QString& host, int port, const QString& url, const QString& target,
                         const QString& caption, qint64 minBytes, bool wait = true, bool endOnStop = true);
// The same with no size limit; true when the reply was stored.
bool SocketGet(const QString& host, int port, const QString& url, const QString& target,
               const QString& caption, bool wait = true, bool endOnStop = true);
