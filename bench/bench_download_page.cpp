// 201 page fetches from a loopback HTTP server through DownloadPage, beside
// curl fetching the same 201 URLs one after another; prints the time ratio.
// DownloadPage replaces each file atomically and durably (flushed to disk),
// curl just writes it: run with TMPDIR on a memory file system to compare the
// transfers alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include "platform/net/Inet.h"
#include "update/DownloadPage.h"
#include "update/DownloadState.h"

namespace {

constexpr int PageCount = 201;

// Serves a 20 KB page for every path, from its own thread so that curl (a
// separate process the main thread waits for) is answered too.
class PageServer : public QTcpServer
{
public:
    PageServer() : m_page(20 * 1024, 'x') {}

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
double g_engineSeconds = 0;
double g_curlSeconds = 0;

void BM_DownloadPage201(benchmark::State& state)
{
    Inet inet;
    inet.RequestTimeout = 30;
    Downloads().FetchObject = &inet;
    const QString target = g_fixture->dir.filePath(QStringLiteral("page.Sh"));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (const QString& url : g_fixture->urls)
            DownloadPage(target, url, QStringLiteral("bench"));
        total += clock.nsecsElapsed() / 1e9;
    }
    g_engineSeconds = total / double(state.iterations());
    Downloads().FetchObject = nullptr;
}

void BM_Curl201(benchmark::State& state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("curl not found");
        return;
    }
    // Each page into a file of its own, as the engine stores every page.
    QStringList args = {QStringLiteral("-s"), QStringLiteral("--no-keepalive")};
    for (const QString& url : g_fixture->urls) {
        args << QStringLiteral("-o") << g_fixture->dir.filePath(QStringLiteral("curl.Sh")) << url;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(curl, args);
        process.waitForFinished(120000);
        total += clock.nsecsElapsed() / 1e9;
    }
    g_curlSeconds = total / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    benchmark::RegisterBenchmark("DownloadPage_201_pages", BM_DownloadPage201)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("curl_201_pages", BM_Curl201)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_engineSeconds > 0 && g_curlSeconds > 0)
        std::printf("DownloadPage %.1f ms, curl %.1f ms, ratio DownloadPage/curl = %.2f\n",
                    g_engineSeconds * 1000, g_curlSeconds * 1000, g_engineSeconds / g_curlSeconds);
    g_fixture = nullptr;
    return 0;
}
