// 201 page fetches of 20 KB from a loopback HTTP server through DownloadPage into a cache
// file, beside libcurl's easy interface (one handle, in this process) fetching the same 201
// URLs into a file, the two alternating in one run; both files must hold the served page.
// Prints the time per page and the ratio. DownloadPage replaces its file whole through a
// save file; the cache folder is on TMPDIR.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

#include <curl/curl.h>

#include "SideBySide.h"

#include "platform/net/Inet.h"
#include "update/DownloadPage.h"
#include "update/DownloadState.h"

namespace {

constexpr int PageCount = 201;

// Serves a 20 KB page for every path, from its own thread so that libcurl (in this
// process, blocking the main thread) is answered too.
class PageServer : public QTcpServer
{
public:
    PageServer() : m_page(20 * 1024, 'x') {}
    const QByteArray& Page() const { return m_page; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto* request = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
    }

private:
    QByteArray m_page;
};

struct Fixture
{
    QThread thread;
    PageServer* server = nullptr;
    quint16 port = 0;
    QTemporaryDir dir;
    QStringList urls;

    Fixture()
    {
        thread.start();
        server = new PageServer;
        server->moveToThread(&thread);
        QMetaObject::invokeMethod(server, [this] { server->listen(QHostAddress::LocalHost, 0); },
                                  Qt::BlockingQueuedConnection);
        port = server->serverPort();
        for (int i = 0; i < PageCount; ++i)
            urls.append(QStringLiteral("http://127.0.0.1:%1/page%2").arg(port).arg(i));
    }
    ~Fixture()
    {
        QMetaObject::invokeMethod(server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Fixture* g_fixture = nullptr;

size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// libcurl's easy interface, one handle for every page, each body written to its file.
struct CurlFetch
{
    CURL* handle = curl_easy_init();
    ~CurlFetch() { curl_easy_cleanup(handle); }

    bool Get(const QByteArray& url, const QByteArray& path)
    {
        FILE* file = std::fopen(path.constData(), "wb");
        if (!file)
            return false;
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
        const bool ok = curl_easy_perform(handle) == CURLE_OK;
        return std::fclose(file) == 0 && ok;
    }
};

bool HoldsPage(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == g_fixture->server->Page();
}

void BM_DownloadPage_vs_libcurl(benchmark::State& state)
{
    Inet inet;
    inet.RequestTimeout = 30;
    Downloads().FetchObject = &inet;
    const QString target = g_fixture->dir.filePath(QStringLiteral("page.Sh"));
    const QString curlTarget = g_fixture->dir.filePath(QStringLiteral("curl.Sh"));
    const QByteArray curlPath = QFile::encodeName(curlTarget);
    std::vector<QByteArray> curlUrls;
    for (const QString& url : g_fixture->urls)
        curlUrls.push_back(url.toLatin1());
    CurlFetch curl;

    const auto ours = [&] {
        for (const QString& url : g_fixture->urls)
            DownloadPage(target, url, QStringLiteral("bench"));
        return 0;
    };
    const auto base = [&] {
        int ok = 0;
        for (const QByteArray& url : curlUrls)
            ok += curl.Get(url, curlPath);
        return ok;
    };
    QFile::remove(target);
    ours();
    const int curlOk = base();
    if (Bench::SameResult(state, HoldsPage(target) && HoldsPage(curlTarget) && curlOk == PageCount,
                          "both cache files must hold the served page"))
        Bench::Alternate(state, "fetch 201 pages of 20 KB", "libcurl", 1.0 / 1.2, ours, base, Bench::Timing::Wall);
    Downloads().FetchObject = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Fixture fixture;
    g_fixture = &fixture;
    benchmark::RegisterBenchmark("DownloadPage_vs_libcurl_201_pages", BM_DownloadPage_vs_libcurl)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Bench::RatioLine& r : Bench::Ratios())
        std::printf("per page: DownloadPage %.3f ms, libcurl %.3f ms, ratio DownloadPage/libcurl = %.2f (goal <= 1.2)\n",
                    r.ours * 1e3 / PageCount, r.baseline * 1e3 / PageCount, r.baseline > 0 ? r.ours / r.baseline : 0);
    Bench::PrintRatios();
    g_fixture = nullptr;
    curl_global_cleanup();
    return 0;
}
