// HTTP transfer control: one synchronous GET at a time, run in a local event
// loop so the window keeps working, with a time-out, cancel and state events.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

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
    // scheme, fetched over http) and puts the whole body into body. Any HTTP
    // status with a complete body counts as success (an error page is a page).
    // Returns false, leaving body empty, on time-out, Cancel, a lost or refused
    // connection, or when another request of this control is still running.
    bool OpenURL(const QString& url, QByteArray& body);

    // Fetches url into the file at path, written as it arrives and put in place
    // only when the transfer ended well: a 2xx status, a body that is not empty
    // and no longer than cap, all of it (Content-Length met). Otherwise the file
    // is left as it was and LastError says why.
    bool OpenURLToFile(const QString& url, const QString& path, qint64 cap);

    bool StillExecuting() const { return m_reply != nullptr; }
    void Cancel();

    // Why the last OpenURL failed (empty after success).
    QString LastError() const { return m_lastError; }

signals:
    void StateChanged(int state);

private:
    // One GET; sink takes each arrival and returns false to abandon the transfer.
    // The reply's status, when there was one, goes to *status.
    bool Transfer(const QString& url, const std::function<bool(const QByteArray&)>& sink, int* status,
                  qint64* declaredLength);

    QNetworkAccessManager* m_nam = nullptr;
    QNetworkReply* m_reply = nullptr;
    bool m_cancelled = false;
    bool m_timedOut = false;
    QString m_lastError;
};
