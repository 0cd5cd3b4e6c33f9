// HTTP transfer control on QNetworkAccessManager.
#include "Inet.h"

#include <algorithm>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// True when the reply carries a whole HTTP response, whatever its status:
// an error page is still the page the server sent.
bool IsCompleteResponse(QNetworkReply* reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if (e == QNetworkReply::NoError)
        return true;
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    // Content (2xx) and server (4xx) classes are HTTP statuses; connection,
    // proxy and protocol failures are not.
    const int code = static_cast<int>(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

} // namespace

Inet::Inet(QObject* parent)
    : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Inet::~Inet()
{
    if (m_reply) {
        m_cancelled = true;
        m_reply->abort();
    }
}

void Inet::Cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

bool Inet::OpenURL(const QString& url, QByteArray& body)
{
    body.clear();
    if (m_reply) {
        m_lastError = QStringLiteral("Still executing last request");
        return false;
    }
    m_lastError.clear();
    m_cancelled = false;
    m_timedOut = false;

    QString text = url.trimmed();
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    const QUrl target(text, QUrl::TolerantMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_lastError = QStringLiteral("Invalid URL");
        emit StateChanged(icError);
        return false;
    }

    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    emit StateChanged(icConnecting);
    if (m_cancelled) {
        m_lastError = QStringLiteral("Cancelled");
        emit StateChanged(icError);
        return false;
    }

    QPointer<QNetworkReply> reply = m_nam->get(request);
    m_reply = reply;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_timedOut = true;
            m_reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        // Reported once per arrival; the handler may yield and even Cancel.
        emit StateChanged(icReceivingResponse);
    });
    timer.start(std::max(1, RequestTimeout) * 1000);

    if (!reply->isFinished()) {
        emit StateChanged(icRequesting);
    }
    if (reply && !reply->isFinished())
        loop.exec();
    timer.stop();

    bool ok = false;
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        if (!m_cancelled && !m_timedOut && IsCompleteResponse(reply)) {
            body = reply->readAll();
            ok = true;
        } else if (m_timedOut) {
            m_lastError = QStringLiteral("Request timed out");
        } else if (m_cancelled) {
            m_lastError = QStringLiteral("Cancelled");
        } else {
            m_lastError = reply->errorString();
        }
        reply->deleteLater();
    } else {
        m_lastError = QStringLiteral("Cancelled");
    }
    m_reply = nullptr;

    if (ok) {
        // No disconnect states: the connection may stay open for the next
        // request, and the caller's caption stays until it restores it.
        emit StateChanged(icResponseReceived);
        emit StateChanged(icResponseCompleted);
    } else {
        body.clear();
        emit StateChanged(icError);
    }
    return ok;
}
