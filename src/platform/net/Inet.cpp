// HTTP transfer control on QNetworkAccessManager.
#include "Inet.h"

#include "platform/AnsiText.h"

#include <algorithm>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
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
    const bool ok = Transfer(url, [&body](const QByteArray& chunk) {
        body += chunk;
        return body.size() <= kMaxFileBytes;
    }, nullptr, nullptr);
    if (!ok)
        body.clear();
    return ok;
}

bool Inet::OpenURLToFile(const QString& url, const QString& path, qint64 cap)
{
    QSaveFile file(path);
    qint64 written = 0;
    bool writeFailed = false;
    const bool opened = file.open(QIODevice::WriteOnly);
    int status = 0;
    qint64 declared = -1;
    const bool ok = Transfer(url, [&](const QByteArray& chunk) {
        written += chunk.size();
        if (written > cap)
            return false;
        if (!opened || file.write(chunk) != chunk.size()) {
            writeFailed = true;
            return false;
        }
        return true;
    }, &status, &declared);
    if (!ok) {
        if (written > cap)
            m_lastError = QStringLiteral("Page larger than %1 bytes").arg(cap);
        else if (writeFailed)
            m_lastError = QStringLiteral("Cannot write ") + path;
        return false;
    }
    QString why;
    if (status < 200 || status > 299)
        why = QStringLiteral("HTTP status %1").arg(status);
    else if (written == 0)
        why = QStringLiteral("Empty reply");
    else if (declared >= 0 && declared != written)
        why = QStringLiteral("Reply cut short (%1 of %2 bytes)").arg(written).arg(declared);
    else if (!file.commit())
        why = QStringLiteral("Cannot write ") + path;
    if (why.isEmpty())
        return true;
    file.cancelWriting();
    m_lastError = why;
    emit StateChanged(icError);
    return false;
}

bool Inet::Transfer(const QString& url, const std::function<bool(const QByteArray&)>& sink, int* status,
                    qint64* declaredLength)
{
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
    // The body's length is checked against Content-Length, so it must arrive as sent.
    request.setRawHeader("Accept-Encoding", "identity");

    emit StateChanged(icConnecting);
    if (m_cancelled) {
        m_lastError = QStringLiteral("Cancelled");
        emit StateChanged(icError);
        return false;
    }

    QPointer<QNetworkReply> reply = m_nam->get(request);
    m_reply = reply;

    bool sinkRefused = false;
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
    auto take = [&sink, &sinkRefused](QNetworkReply* r) {
        if (sinkRefused)
            return;
        const QByteArray chunk = r->readAll();
        if (!chunk.isEmpty() && !sink(chunk)) {
            sinkRefused = true;
            r->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, take] {
        if (!reply)
            return;
        take(reply);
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
        // The loop also ends when the program quits: a reply that has not
        // finished is not a page.
        const bool finished = reply->isFinished();
        if (!finished) {
            m_cancelled = true;
            reply->abort();
        }
        if (!m_cancelled && !m_timedOut && !sinkRefused && IsCompleteResponse(reply)) {
            take(reply);
            ok = !sinkRefused;
            const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status)
                *status = code.isValid() ? code.toInt() : 0;
            if (declaredLength) {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                *declaredLength = length.isValid() ? length.toLongLong() : -1;
            }
        }
        if (!ok && m_timedOut) {
            m_lastError = QStringLiteral("Request timed out");
        } else if (!ok && m_cancelled) {
            m_lastError = QStringLiteral("Cancelled");
        } else if (!ok && sinkRefused) {
            m_lastError = QStringLiteral("Transfer abandoned");
        } else if (!ok) {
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
        emit StateChanged(icError);
    }
    return ok;
}
