// HTTP page fetch into a cache file, and the transfer-status texts.
#include "DownloadPage.h"

#include <QPointer>

#include "core/MainHost.h"
#include "DownloadState.h"
#include "FetchFailure.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheFile.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"
#include "SocketGet.h"
#include "UpdateRun.h"

namespace {

// A reply the transfer brought whole that is still not the page: shown and
// logged like a failed transfer.
Fetched Reject(const QString& url, const QString& reason, Fetched how)
{
    InetStateChanged(Inet::icError);
    ReportFetchFailure(QStringLiteral("DownloadPage"), url, reason);
    return how;
}

} // namespace

Fetched DownloadPageChecked(const QString& path, const QString& url, const QString& caption, qint64 minBytes)
{
    MainHost* host = Host();
    if (host) {
        host->SetCaption(caption);
        if (host->StopFlag == -1)
            return Fetched::Failed;
    }
    if (ProgramQuitting())
        return Fetched::Failed;
    Inet* inet = Downloads().FetchObject.data();
    if (!inet)
        return Fetched::Failed;
    QByteArray body;
    if (!inet->OpenURL(url, body, Downloads().PageCapBytes)) {
        MainHost* still = Host();
        const bool stopped = !still || still->StopFlag == -1 || ProgramQuitting();
        if (!stopped)
            ReportFetchFailure(QStringLiteral("DownloadPage"), url, inet->LastError());
        return Fetched::Failed;
    }
    if (ProgramQuitting())
        return Fetched::Failed;
    // The new page is judged before it replaces anything: the old page stays
    // unless the new one is whole, good and large enough.
    const int status = inet->ResponseCode();
    if (status < 200 || status > 299)
        return Reject(url, QStringLiteral("HTTP status %1").arg(status), Fetched::Failed);
    if (body.isEmpty())
        return Reject(url, QStringLiteral("Empty reply"), Fetched::Failed);
    if (body.size() < minBytes)
        return Reject(url, TooSmallReason(body.size(), minBytes), Fetched::TooSmall);
    // A page that came whole and good is no failed fetch when the disk refuses it.
    FileWriteError error = FileWriteError::Failed;
    if (!WriteCacheFile(path, body, &error)) {
        ReportPageNotStored(QStringLiteral("DownloadPage"), url, path, error);
        return Fetched::NotStored;
    }
    body = QByteArray();
    // The transfer's own wait ran the window's events; another whole pass after each
    // page would only repaint the status text again, so this one is paced.
    DoEventsPaced();
    return Fetched::Stored;
}

bool DownloadPage(const QString& path, const QString& url, const QString& caption)
{
    return DownloadPageChecked(path, url, caption, 0) == Fetched::Stored;
}

QString TransferStateText(int state)
{
    switch (state) {
    case Inet::icConnecting: return QStringLiteral("Connecting...");
    case Inet::icConnected: return QStringLiteral("connected");
    case Inet::icRequesting: return QStringLiteral("request Data");
    case Inet::icReceivingResponse: return QStringLiteral("Downloading Data...");
    case Inet::icDisconnecting: return QStringLiteral("Disconnecting...");
    case Inet::icDisconnected: return QStringLiteral("Disconnected from the host.");
    case Inet::icError: return QStringLiteral("An error occurred in communicating.");
    case Inet::icResponseCompleted:
        return QStringLiteral("The request has completed and all data has been received.");
    default: return QString();
    }
}

void InetStateChanged(int state)
{
    try {
        MainHost* host = Host();
        if (!host)
            return;
        switch (state) {
        case Inet::icReceivingResponse:
            DoEvents();
            break;
        case Inet::icDisconnecting:
            host->SetCaption(host->BaseCaption);
            break;
        case Inet::icError:
            host->SetCaption(host->BaseCaption);
            if (host->TasksLeft == 0) {
                StopUpdate();
                host->SetMousePointer(0);
                DoEvents();
            }
            break;
        case Inet::icResponseCompleted:
            if (host->TasksLeft == 0) {
                StopUpdate();
                host->SetMousePointer(0);
            }
            break;
        default:
            break;
        }
        // The window may have gone during the yields above.
        if (MainHost* still = Host())
            still->SetPanelText(6, TransferStateText(state));
    } catch (...) {
        // A status text is never worth ending a transfer for.
    }
}

void AttachTransferControls(MainHost* host)
{
    static QPointer<Inet> attachedInet;
    static QPointer<Winsock> attachedSocket;
    if (!host)
        return;
    Inet* inet = host->Inet1();
    if (inet && attachedInet.data() != inet) {
        QObject::connect(inet, &Inet::StateChanged, inet, &InetStateChanged);
        attachedInet = inet;
    }
    Winsock* socket = host->Winsock1();
    if (socket && attachedSocket.data() != socket) {
        AttachSocketHandlers(socket);
        attachedSocket = socket;
    }
}
