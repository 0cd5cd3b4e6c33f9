// HTTP page fetch into a cache file, and the transfer-status texts.
#include "DownloadPage.h"

#include <QPointer>

#include "DownloadState.h"
#include "SocketGet.h"
#include "UpdateRun.h"
#include "core/MainHost.h"
#include "platform/AnsiText.h"
#include "platform/DoEvents.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"

void DownloadPage(const QString& path, const QString& url, const QString& caption)
{
    MainHost* host = Host();
    if (host) {
        host->SetCaption(caption);
        if (host->StopFlag == -1)
            return;
    }
    Inet* inet = Downloads().FetchObject.data();
    if (!inet)
        return;
    QByteArray body;
    if (!inet->OpenURL(url, body))
        return;
    // The page is complete: replace the cache file in one piece, so a reader
    // never sees a half-written page and a failed write keeps the old one.
    WriteFileAtomic(path, body);
    body.clear();
    DoEvents();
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
