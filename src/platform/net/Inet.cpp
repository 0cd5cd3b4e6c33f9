// HTTP transfer control on libcurl's multi interface: the program's event loop
// watches libcurl's sockets (QSocketNotifier) and its one timer (QTimer), so a
// transfer never blocks the window and every yield keeps working.
#include "Inet.h"

#include "platform/events/YieldWait.h"
#include "platform/files/AnsiText.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include <curl/curl.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

// A socket of libcurl's: what libcurl wants to hear of it, and the notifiers that tell
// the event loop. The notifiers follow `wanted` only when the event loop may run next
// (Sync): each change of theirs costs the event loop a wake-up, and within one step
// libcurl often asks for a socket's writing and then its reading, or closes a socket and
// opens the next under the same number.
struct Inet::SocketWatch
{
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    int wanted = CURL_POLL_NONE;

    bool WantsRead() const { return wanted == CURL_POLL_IN || wanted == CURL_POLL_INOUT; }
    bool WantsWrite() const { return wanted == CURL_POLL_OUT || wanted == CURL_POLL_INOUT; }
};

// libcurl's callbacks. None of them emits a state or yields: libcurl may not
// be entered again from inside one of its callbacks.
struct InetCurl
{
    static CURLM* Multi(Inet* inet) { return static_cast<CURLM*>(inet->m_multi); }
    static CURL* Easy(Inet* inet) { return static_cast<CURL*>(inet->m_easy); }

    static int OnSocket(CURL*, curl_socket_t fd, int what, void* self, void*)
    {
        static_cast<Inet*>(self)->Watch(qintptr(fd), what);
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* self)
    {
        QTimer* timer = static_cast<Inet*>(self)->m_timer;
        if (timeoutMs < 0)
            timer->stop();
        else
            timer->start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        Inet* inet = static_cast<Inet*>(self);
        const size_t n = size * count;
        if (!inet->m_body || inet->m_cancelled)
            return 0;   // ends the transfer with a write error
        if (inet->m_body->size() + qint64(n) > inet->m_cap) {
            inet->m_overCap = true;
            return 0;
        }
        inet->m_body->append(data, qsizetype(n));
        inet->m_arrived = true;
        return n;
    }
};

namespace {

void InitCurlOnce()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

// The URL as libcurl gets it: percent-encoded, http or https, with a host.
QByteArray RequestUrl(const QString& url)
{
    QString text = url.trimmed();
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    const QUrl target(text, QUrl::TolerantMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return target.toEncoded();
}

// The window a control works for: that of the nearest widget among its parents, if any.
QWidget* OwnerWindow(const QObject* control)
{
    for (QObject* p = control->parent(); p; p = p->parent())
        if (auto* widget = qobject_cast<QWidget*>(p))
            return widget->window();
    return nullptr;
}

} // namespace

Inet::Inet(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    InitCurlOnce();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { Step(qintptr(CURL_SOCKET_TIMEOUT), 0); });

    CURLM* multi = curl_multi_init();
    m_multi = multi;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &InetCurl::OnSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &InetCurl::OnTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);

    CURL* easy = curl_easy_init();
    m_easy = easy;
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &InetCurl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // No proxy from the environment: the pages come from the hosts the program names.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    // No Accept-Encoding is sent: the body is stored as the server sent it.
}

Inet::~Inet()
{
    CURLM* multi = InetCurl::Multi(this);
    CURL* easy = InetCurl::Easy(this);
    if (m_busy) {
        // A transfer waiting in OpenURL: it returns as soon as its wait ends
        // and sees that the control is gone.
        m_cancelled = true;
        emit TransferEnded(QPrivateSignal());
        curl_multi_remove_handle(multi, easy);
    }
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, nullptr);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, nullptr);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    for (SocketWatch* watch : std::as_const(m_watches))
        delete watch;   // the notifiers go with this object
    m_watches.clear();
}

void Inet::Cancel()
{
    // A transfer that has ended whole is no longer running.
    if (!m_busy || m_done)
        return;
    m_cancelled = true;
    emit TransferEnded(QPrivateSignal());
}

bool Inet::OpenURL(const QString& url, QByteArray& body)
{
    return OpenURL(url, body, kMaxFileBytes);
}

bool Inet::OpenURL(const QString& url, QByteArray& body, qint64 cap)
{
    body.clear();
    if (m_busy) {
        m_lastError = QStringLiteral("Still executing last request");
        return false;
    }
    m_lastError.clear();
    m_status = 0;
    m_cancelled = false;
    m_done = false;
    m_overCap = false;
    m_arrived = false;
    m_result = CURLE_OK;
    m_errorText[0] = '\0';

    const QByteArray target = RequestUrl(url);
    if (target.isEmpty()) {
        m_lastError = QStringLiteral("Invalid URL");
        emit StateChanged(icError);
        return false;
    }

    QPointer<Inet> self(this);
    m_busy = true;
    emit StateChanged(icConnecting);
    if (!self)
        return false;
    if (m_cancelled) {
        m_busy = false;
        m_lastError = QStringLiteral("Cancelled");
        emit StateChanged(icError);
        return false;
    }

    CURL* easy = InetCurl::Easy(this);
    m_body = &body;
    m_cap = std::max<qint64>(0, cap);
    curl_easy_setopt(easy, CURLOPT_URL, target.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max(1, RequestTimeout)) * 1000L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_cap));
    // A page asked for over https is never handed on to plain http by a redirect.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     target.startsWith("https:") ? "https" : "http,https");
    curl_multi_add_handle(InetCurl::Multi(this), easy);

    Sync();
    emit StateChanged(icRequesting);
    if (!self)
        return false;
    DriveReady();
    if (!self)
        return false;
    if (!m_done && !m_cancelled) {
        // The wait also ends when the control's window closes and when the program quits:
        // then the control may be gone, and the part of the page that came is no page.
        YieldWait wait(OwnerWindow(this));
        wait.WakeOn(this, &Inet::TransferEnded);
        wait.Until([&] { return !self || m_done || m_cancelled; });
        if (!self) {
            body.clear();
            return false;
        }
    }
    if (!m_done) {
        // Cancelled, its window closed or the program quits: the transfer is dropped here.
        m_cancelled = true;
        curl_multi_remove_handle(InetCurl::Multi(this), easy);
        Sync();
    }
    m_body = nullptr;
    m_busy = false;

    const bool ok = m_done && !m_cancelled && m_result == CURLE_OK;
    if (!ok) {
        body.clear();
        if (m_cancelled)
            m_lastError = QStringLiteral("Cancelled");
        else if (m_overCap || m_result == CURLE_FILESIZE_EXCEEDED)
            m_lastError = QStringLiteral("Page larger than %1 bytes").arg(m_cap);
        else if (m_result == CURLE_OPERATION_TIMEDOUT)
            m_lastError = QStringLiteral("Request timed out");
        else if (m_errorText[0] != '\0')
            m_lastError = QString::fromLocal8Bit(m_errorText);
        else
            m_lastError = QString::fromLatin1(curl_easy_strerror(CURLcode(m_result)));
        emit StateChanged(icError);
        return false;
    }
    // No disconnect states: the connection may stay open for the next request,
    // and the caller's caption stays until it restores it.
    emit StateChanged(icResponseReceived);
    if (!self)
        return true;
    emit StateChanged(icResponseCompleted);
    return true;
}

void Inet::Drive(qintptr fd, int events)
{
    QPointer<Inet> self(this);
    int running = 0;
    curl_multi_socket_action(InetCurl::Multi(this), curl_socket_t(fd), events, &running);
    TakeFinished();
    if ((m_arrived && m_busy) || m_done)
        Sync();   // the handlers may yield
    if (m_arrived && m_busy) {
        // Reported once per arrival; the handler may yield and even Cancel.
        m_arrived = false;
        emit StateChanged(icReceivingResponse);
        if (!self)
            return;
    }
    if (m_done)
        emit TransferEnded(QPrivateSignal());
}

void Inet::Step(qintptr fd, int events)
{
    QPointer<Inet> self(this);
    Drive(fd, events);
    if (self)
        DriveReady();
}

void Inet::DriveReady()
{
    QPointer<Inet> self(this);
    Poll();
    // Whatever ended the rounds, the event loop may run next.
    if (self)
        Sync();
}

void Inet::Poll()
{
    QPointer<Inet> self(this);
    std::vector<pollfd> ready;
    for (int round = 0; round < 8 && self && m_busy && !m_done && !m_cancelled; ++round) {
        if (m_timer->isActive() && m_timer->remainingTime() == 0) {
            m_timer->stop();
            Drive(qintptr(CURL_SOCKET_TIMEOUT), 0);
            continue;
        }
        ready.clear();
        for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it) {
            const short events = short((it.value()->WantsRead() ? POLLIN : 0) | (it.value()->WantsWrite() ? POLLOUT : 0));
            if (events)
                ready.push_back(pollfd{decltype(pollfd::fd)(it.key()), events, 0});
        }
        if (ready.empty())
            return;
#ifdef Q_OS_WIN
        const int n = WSAPoll(ready.data(), ULONG(ready.size()), 0);
#else
        const int n = ::poll(ready.data(), nfds_t(ready.size()), 0);
#endif
        if (n <= 0)
            return;
        for (const pollfd& p : ready) {
            if (!self || m_done || m_cancelled)
                return;
            int events = 0;
            if (p.revents & (POLLIN | POLLHUP | POLLERR))
                events |= CURL_CSELECT_IN;
            if (p.revents & POLLOUT)
                events |= CURL_CSELECT_OUT;
            if (p.revents & POLLERR)
                events |= CURL_CSELECT_ERR;
            if (events)
                Drive(qintptr(p.fd), events);
        }
    }
}

void Inet::TakeFinished()
{
    CURLM* multi = InetCurl::Multi(this);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != InetCurl::Easy(this) || !m_busy || m_done)
            continue;
        m_result = int(msg->data.result);
        long code = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &code);
        m_status = int(code);
        curl_multi_remove_handle(multi, msg->easy_handle);
        m_done = true;
    }
}

void Inet::Watch(qintptr fd, int what)
{
    if (what == CURL_POLL_REMOVE) {
        Unwatch(fd);
        return;
    }
    SocketWatch*& watch = m_watches[fd];
    if (!watch) {
        watch = new SocketWatch;
        watch->read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        watch->write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        watch->read->setEnabled(false);
        watch->write->setEnabled(false);
        connect(watch->read, &QSocketNotifier::activated, this, [this, fd] { Step(fd, CURL_CSELECT_IN); });
        connect(watch->write, &QSocketNotifier::activated, this, [this, fd] { Step(fd, CURL_CSELECT_OUT); });
    }
    watch->wanted = what;
}

void Inet::Unwatch(qintptr fd)
{
    const auto it = m_watches.find(fd);
    if (it == m_watches.end())
        return;
    SocketWatch* watch = it.value();
    // libcurl closes the socket next. Its number usually comes back for the next
    // connection, so the notifiers stay, idle, for it; a few at most.
    watch->wanted = CURL_POLL_NONE;
    if (m_watches.size() <= 4)
        return;
    m_watches.erase(it);
    for (QSocketNotifier* n : {watch->read, watch->write}) {
        n->setEnabled(false);
        disconnect(n, nullptr, this, nullptr);
        n->deleteLater();
    }
    delete watch;
}

void Inet::Sync()
{
    for (SocketWatch* watch : std::as_const(m_watches)) {
        watch->read->setEnabled(watch->WantsRead());
        watch->write->setEnabled(watch->WantsWrite());
    }
}
