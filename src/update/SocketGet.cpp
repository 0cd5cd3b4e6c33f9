// Raw-socket page fetch and the socket's event handlers.
#include "SocketGet.h"

#include <QPointer>

#include <algorithm>

#include "core/MainHost.h"
#include "DownloadPage.h"
#include "DownloadState.h"
#include "FetchFailure.h"
#include "platform/events/DoEvents.h"
#include "platform/events/YieldWait.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheFile.h"
#include "platform/MsgBox.h"
#include "platform/net/RawHttp.h"
#include "platform/net/Winsock.h"
#include "UpdateRun.h"

namespace {

// How the transfer in progress ended.
Fetched g_result = Fetched::Failed;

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
    if (st.SocketBuffer.size() > st.PageCapBytes) {
        // A peer that never stops sending gets no file and no more memory.
        st.SocketBuffer.clear();
        st.SocketConnected = 0;
        socket->Close();
        RestoreCaption();
        ReportFetchFailure(QStringLiteral("SocketGet"), st.SocketUrl,
                           QStringLiteral("Page larger than %1 bytes").arg(st.PageCapBytes));
    }
}

void OnSocketClose(Winsock* socket)
{
    DownloadState& st = Downloads();
    // Only a whole reply of the task's size replaces the cached page; anything
    // else keeps the old one. A chunked reply is stored decoded.
    QString why;
    const std::optional<QByteArray> page = WholeHttpPage(st.SocketBuffer, st.PageCapBytes, &why);
    const QByteArray stored = page ? *page + QByteArray("\r\n") : QByteArray();
    if (!page) {
        ReportFetchFailure(QStringLiteral("SocketGet"), st.SocketUrl, why);
    } else if (stored.size() < st.SocketMinBytes) {
        g_result = Fetched::TooSmall;
        ReportFetchFailure(QStringLiteral("SocketGet"), st.SocketUrl, TooSmallReason(stored.size(), st.SocketMinBytes));
    } else if (!st.SocketTarget.isEmpty() && !ProgramQuitting()) {
        FileWriteError error = FileWriteError::Failed;
        if (WriteCacheFile(st.SocketTarget, stored, &error)) {
            g_result = Fetched::Stored;
        } else {
            g_result = Fetched::NotStored;
            ReportPageNotStored(QStringLiteral("SocketGet"), st.SocketUrl, st.SocketTarget, error);
        }
    }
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
    ReportFetchFailure(QStringLiteral("SocketGet"), st.SocketUrl, QStringLiteral("Error ") + description);
    // An update run goes on by itself: no box waits for the user there.
    if (!UpdateRunActive())
        MsgBox(QStringLiteral("Error ") + description, vbOKOnly);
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
    const auto stopped = [endOnStop] {
        MainHost* host = Host();
        return endOnStop && host && host->StopFlag == -1;
    };
    const auto closed = [&socket] { return !socket || socket->State() == Winsock::sckClosed; };
    // A stop ends the wait once the line is not connected (yet, or any more); the program's
    // quit ends it at once.
    YieldWait wait;
    wait.WakeOn(socket.data(), &Winsock::CloseEvent);
    wait.WakeOn(socket.data(), &Winsock::Error);
    const WaitEnd end = wait.Until(
        [&] { return closed() || (stopped() && socket->State() != Winsock::sckConnected); },
        qint64(std::max(1, Downloads().SocketTimeoutSeconds)) * 1000, 20);
    if (closed())
        return;
    if (end == WaitEnd::TimedOut && !stopped())
        ReportFetchFailure(QStringLiteral("SocketGet"), Downloads().SocketUrl, QStringLiteral("Timed out"));
    CloseSocket();
    RestoreCaption();
}

void CloseSocket()
{
    Downloads().SocketConnected = 0;
    Downloads().SocketBuffer.clear();
    if (Winsock* socket = HostSocket())
        socket->Close();
}

Fetched SocketGetChecked(const QString& host, int port, const QString& url, const QString& target,
                         const QString& caption, qint64 minBytes, bool wait, bool endOnStop)
{
    MainHost* mainHost = Host();
    if (!mainHost)
        return Fetched::Failed;
    AttachTransferControls(mainHost);
    WinsockWait(endOnStop);
    QPointer<Winsock> socket = mainHost->Winsock1();
    if (!socket || Host() != mainHost || ProgramQuitting())
        return Fetched::Failed;
    DownloadState& st = Downloads();
    g_result = Fetched::Failed;
    st.SocketMinBytes = minBytes;
    st.SocketTarget = target;
    st.SocketUrl = url;
    mainHost->SetCaption(caption);
    socket->RemoteHost = host;
    socket->RemotePort = port;
    socket->Connect();
    if (!wait)
        return Fetched::Failed;
    WinsockWait(endOnStop);
    return g_result;
}

bool SocketGet(const QString& host, int port, const QString& url, const QString& target,
               const QString& caption, bool wait, bool endOnStop)
{
    return SocketGetChecked(host, port, url, target, caption, 0, wait, endOnStop) == Fetched::Stored;
}
