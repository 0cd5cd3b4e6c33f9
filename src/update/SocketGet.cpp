// Raw-socket page fetch and the socket's event handlers.
#include "SocketGet.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "DownloadPage.h"
#include "DownloadState.h"
#include "core/MainHost.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/net/RawHttp.h"
#include "platform/net/Winsock.h"

namespace {

Winsock* HostSocket()
{
    MainHost* host = Host();
    return host ? host->Winsock1() : nullptr;
}

void RestoreCaption()
{
    if (MainHost* host = Host())
        host->SetCaption(host->BaseCaption);
}

void OnSocketConnect(Winsock* socket)
{
    DownloadState& st = Downloads();
    st.SocketConnected = -1;
    st.SocketBuffer.clear();
    const QByteArray request = RawHttpRequest(st.SocketUrl);
    if (request.isEmpty()) {
        // A URL that would break the request's lines is never sent.
        st.SocketConnected = 0;
        socket->Close();
        RestoreCaption();
        return;
    }
    socket->SendData(request);
}

void OnSocketDataArrival(Winsock* socket)
{
    DownloadState& st = Downloads();
    st.SocketBuffer += socket->GetData();
    if (st.SocketBuffer.size() > kMaxFileBytes) {
        // A peer that never stops sending gets no file and no more memory.
        st.SocketBuffer.clear();
        st.SocketConnected = 0;
        socket->Close();
        RestoreCaption();
    }
}

void OnSocketClose(Winsock* socket)
{
    DownloadState& st = Downloads();
    if (!st.SocketTarget.isEmpty())
        WriteFileAtomic(st.SocketTarget, st.SocketBuffer + QByteArray("\r\n"));
    st.SocketBuffer.clear();
    st.SocketConnected = 0;
    socket->Close();
    RestoreCaption();
}

void OnSocketError(Winsock* socket, const QString& description)
{
    DownloadState& st = Downloads();
    st.SocketConnected = 0;
    st.SocketBuffer.clear();
    // Closed before the message so that a waiting task is free to go on.
    socket->Close();
    MsgBox(QStringLiteral("Error ") + description, vbOKOnly);
}

void YieldBriefly()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void AttachSocketHandlers(Winsock* socket)
{
    if (!socket)
        return;
    QObject::connect(socket, &Winsock::ConnectEvent, socket, [socket] { OnSocketConnect(socket); });
    QObject::connect(socket, &Winsock::DataArrival, socket, [socket](qint64) { OnSocketDataArrival(socket); });
    QObject::connect(socket, &Winsock::CloseEvent, socket, [socket] { OnSocketClose(socket); });
    QObject::connect(socket, &Winsock::Error, socket,
                     [socket](int, const QString& description) { OnSocketError(socket, description); });
}

void WinsockWait(bool endOnStop)
{
    QPointer<Winsock> socket = HostSocket();
    if (!socket)
        return;
    const QDeadlineTimer deadline(qint64(std::max(1, Downloads().SocketTimeoutSeconds)) * 1000);
    while (socket && socket->State() != Winsock::sckClosed) {
        MainHost* host = Host();
        const bool stopped = endOnStop && host && host->StopFlag == -1;
        const bool open = socket->State() == Winsock::sckConnected;
        if (deadline.hasExpired() || (stopped && !open)) {
            CloseSocket();
            RestoreCaption();
            break;
        }
        YieldBriefly();
    }
}

void CloseSocket()
{
    Downloads().SocketConnected = 0;
    Downloads().SocketBuffer.clear();
    if (Winsock* socket = HostSocket())
        socket->Close();
}

void SocketGet(const QString& host, int port, const QString& url, const QString& target,
               const QString& caption, bool wait, bool endOnStop)
{
    MainHost* mainHost = Host();
    if (!mainHost)
        return;
    AttachTransferControls(mainHost);
    WinsockWait(endOnStop);
    QPointer<Winsock> socket = mainHost->Winsock1();
    if (!socket || Host() != mainHost)
        return;
    DownloadState& st = Downloads();
    st.SocketTarget = target;
    st.SocketUrl = url;
    mainHost->SetCaption(caption);
    socket->RemoteHost = host;
    socket->RemotePort = port;
    socket->Connect();
    if (wait)
        WinsockWait(endOnStop);
}
