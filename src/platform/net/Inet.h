// HTTP transfer control: one GET at a time on libcurl's multi interface, driven
// by the Qt event loop, with a time-out, cancel and the transfer-state events. The
// caller waits in the program's yielding wait, which also ends when the window the
// control belongs to closes and when the program quits.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

class Inet : public QObject
{
    Q_OBJECT
public:
    // Transfer states reported through StateChanged.
    enum State {
        icNone = 0,
        icResolvingHost = 1,
        icHostResolved = 2,
        icConnecting = 3,
        icConnected = 4,
        icRequesting = 5,
        icRequestSent = 6,
        icReceivingResponse = 7,
        icResponseReceived = 8,
        icDisconnecting = 9,
        icDisconnected = 10,
        icError = 11,
        icResponseCompleted = 12,
    };

    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    // Seconds a request may take in all; 0 or less is taken as 1.
    int RequestTimeout = 60;

    // Fetches url (an absolute http/https URL, or host and path without a
    // scheme, fetched over http) and puts the whole body into body, whatever
    // the HTTP status (ResponseCode tells it). The caller waits yielding, so
    // the window keeps working. Returns false, leaving body empty, unless the
    // transfer ended without any error: a time-out, Cancel, the control's
    // window closed (by any route) or the program quitting meanwhile, a
    // refused, lost or reset connection, a body shorter than its
    // Content-Length, a broken chunked body, a reply that is not HTTP, a body
    // over cap bytes, or another request of this control still running.
    bool OpenURL(const QString& url, QByteArray& body, qint64 cap);
    bool OpenURL(const QString& url, QByteArray& body);

    // HTTP status of the last reply (0 when none came).
    int ResponseCode() const { return m_status; }

    bool StillExecuting() const { return m_busy; }
    void Cancel();

    // Why the last OpenURL failed (empty after success).
    QString LastError() const { return m_lastError; }

signals:
    void StateChanged(int state);
    // The running transfer ended, whole or not: wakes the wait in OpenURL.
    void TransferEnded(QPrivateSignal);

private:
    friend struct InetCurl;   // libcurl's callbacks, in Inet.cpp
    struct SocketWatch;

    // Lets libcurl act on a socket (or on its timer, fd -1) and takes what ended.
    void Drive(qintptr fd, int events);
    // Then lets it act on what is ready already, without a pass through the event
    // loop (a few rounds at most, none of them waiting), and sets the notifiers.
    void DriveReady();
    void Poll();
    void Step(qintptr fd, int events);
    void Watch(qintptr fd, int what);
    void TakeFinished();
    void Unwatch(qintptr fd);
    // The notifiers as libcurl wants them now: before anything that may run the event
    // loop (a wait, a handler of ours that may yield, a return to the loop).
    void Sync();

    void* m_multi = nullptr;   // CURLM*
    void* m_easy = nullptr;    // CURL*, reused: it keeps connections and resolved names
    QHash<qintptr, SocketWatch*> m_watches;
    QTimer* m_timer = nullptr;
    QByteArray* m_body = nullptr;
    qint64 m_cap = 0;
    bool m_busy = false;
    bool m_done = false;
    bool m_cancelled = false;
    bool m_overCap = false;
    bool m_arrived = false;    // bytes came since the last receiving state
    int m_result = 0;          // CURLcode of the finished transfer
    int m_status = 0;
    QString m_lastError;
    char m_errorText[256] = {};
};
