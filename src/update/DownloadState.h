// Run and transfer state of the download engine: the HTTP control in use, the
// raw-socket transfer in progress and whether a run is still on the stack.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>

#include "platform/files/AnsiText.h"
#include "platform/files/FileReplace.h"
#include "platform/net/Inet.h"

struct DownloadState
{
    QPointer<Inet> FetchObject;   // the control DownloadPage fetches through
    QString SocketUrl;            // absolute URL of the raw request in progress
    QString SocketTarget;         // cache file that receives its reply
    QByteArray SocketBuffer;      // reply received so far, bytes as they came
    short SocketConnected = 0;    // -1 while the raw connection is open
    qint64 SocketMinBytes = 0;    // a stored reply under this size is not the page

    // True from the start of RunUpdate until it has returned; a Stop makes the
    // window idle at once while the stopped run is still walking its boxes,
    // and no second run may start until then.
    bool RunActive = false;

    // Bound of one raw-socket transfer (connect to the peer's close), seconds.
    int SocketTimeoutSeconds = 90;
    // Seconds the run gives each HTTP request.
    int RunRequestTimeout = 90;
    // Largest page stored, bytes.
    qint64 PageCapBytes = kMaxPageBytes;
    // Pages the current run could not fetch.
    int FailedPages = 0;
    // Pages the current run fetched whole that the disk did not take, by cause.
    QMap<FileWriteError, int> UnstoredPages;
};

DownloadState& Downloads();
// Back to the start-up state (tests).
void ResetDownloadState();
