// 201 pages of 20 KB from a loopback HTTP server, fetched one page at a time by
// DownloadPage (the main window attached and shown, its caption and status handlers
// running as in the program) and by libcurl's easy interface (one handle) writing the
// same page to a file, the two alternating page by page, order swapped each page. Each
// page both sides store is compared with the served one. Run on a disk folder (beside
// this program) and on tmpfs (/dev/shm), each with the window shown (its status text
// repainted as the program does) and hidden (the same handlers, no repaints); prints each
// side's mean per page, once, with the goal met or MISSED.
#include "BenchApp.h"
#include "SideBySide.h"

#include <numeric>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

#include <curl/curl.h>

#include "core/MainHost.h"
#include "core/mdlRegistry.h"
#include "mainwindow/frmMain.h"
#include "platform/files/Registry.h"
#include "platform/net/Inet.h"
#include "update/DownloadPage.h"
#include "update/DownloadState.h"

namespace {

constexpr int PageCount = 201;
constexpr double Goal = 1.2;   // DownloadPage may cost this many times libcurl's time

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
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray m_page;
};

struct Server
{
    QThread thread;
    PageServer* server = nullptr;
    QStringList urls;

    Server()
    {
        thread.start();
        server = new PageServer;
        server->moveToThread(&thread);
        QMetaObject::invokeMethod(server, [this] { server->listen(QHostAddress::LocalHost, 0); },
                                  Qt::BlockingQueuedConnection);
        for (int i = 0; i < PageCount; ++i)
            urls.append(QStringLiteral("http://127.0.0.1:%1/page%2").arg(server->serverPort()).arg(i));
    }
    ~Server()
    {
        QMetaObject::invokeMethod(server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Server* g_server = nullptr;
frmMain* g_main = nullptr;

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
    return f.open(QIODevice::ReadOnly) && f.readAll() == g_server->server->Page();
}

// One page at a time, both sides alternating; the mean per page of each side.
void FetchPages(benchmark::State& state, const QString& folder, bool shown, const std::string& name)
{
    g_main->setVisible(shown);
    QTemporaryDir dir(folder + QStringLiteral("/brix-bench-XXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError(("no folder in " + folder.toStdString()).c_str());
        return;
    }
    const QString target = dir.filePath(QStringLiteral("page.Sh"));
    const QString curlTarget = dir.filePath(QStringLiteral("curl.Sh"));
    const QByteArray curlPath = QFile::encodeName(curlTarget);
    std::vector<QByteArray> curlUrls;
    for (const QString& url : g_server->urls)
        curlUrls.push_back(url.toLatin1());

    // As during an update run: the window's HTTP control, its handlers attached, a task running.
    Downloads().FetchObject = g_main->Inet1();
    g_main->Inet1()->RequestTimeout = 90;
    g_main->StopFlag = 0;
    g_main->TasksLeft = 1;
    CurlFetch curl;

    std::vector<double> ours, base;
    bool same = true;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int i = 0; i < PageCount && same; ++i) {
            for (int side = 0; side < 2; ++side) {
                const bool runOurs = (side == 0) == oursFirst;
                QFile::remove(runOurs ? target : curlTarget);
                const double t0 = Bench::Seconds(Bench::Timing::Wall);
                const bool ok = runOurs
                    ? DownloadPage(target, g_server->urls[i], g_main->BaseCaption + QStringLiteral("    Getting page"))
                    : curl.Get(curlUrls[size_t(i)], curlPath);
                (runOurs ? ours : base).push_back(Bench::Seconds(Bench::Timing::Wall) - t0);
                same = same && ok;
            }
            oursFirst = !oursFirst;
            same = same && HoldsPage(target) && HoldsPage(curlTarget);
        }
    }
    Downloads().FetchObject = nullptr;
    if (!Bench::SameResult(state, same, "both sides must store every served page"))
        return;
    // The mean, not the median: the window's paced repaint falls on a few pages only, and
    // every one of them counts against the fetch.
    const auto mean = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    const double mo = mean(ours), mb = mean(base);
    state.counters["ours_ms_per_page"] = mo * 1e3;
    state.counters["curl_ms_per_page"] = mb * 1e3;
    Bench::RatioLine line{name + " (mean per page)", mo, mb, "libcurl"};
    line.within = Goal;
    Bench::Record(line);
}

const QString DiskFolder() { return QCoreApplication::applicationDirPath(); }
const QString TmpfsFolder = QStringLiteral("/dev/shm");

void BM_Disk_WindowShown(benchmark::State& state) { FetchPages(state, DiskFolder(), true, "disk, window shown"); }
void BM_Tmpfs_WindowShown(benchmark::State& state) { FetchPages(state, TmpfsFolder, true, "tmpfs, window shown"); }
void BM_Disk_WindowHidden(benchmark::State& state) { FetchPages(state, DiskFolder(), false, "disk, window hidden"); }
void BM_Tmpfs_WindowHidden(benchmark::State& state) { FetchPages(state, TmpfsFolder, false, "tmpfs, window hidden"); }

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QTemporaryDir settings;
    RegistryStore::Instance().Open(settings.filePath(QStringLiteral("settings.reg")));
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Server server;
    g_server = &server;
    {
        frmMain window;
        window.BaseCaption = QStringLiteral("Brixantello");
        AttachTransferControls(&window);
        g_main = &window;
        const struct
        {
            const char* name;
            void (*run)(benchmark::State&);
        } runs[] = {{"DownloadPage_vs_libcurl_201_pages/disk/window_shown", BM_Disk_WindowShown},
                    {"DownloadPage_vs_libcurl_201_pages/tmpfs/window_shown", BM_Tmpfs_WindowShown},
                    {"DownloadPage_vs_libcurl_201_pages/disk/window_hidden", BM_Disk_WindowHidden},
                    {"DownloadPage_vs_libcurl_201_pages/tmpfs/window_hidden", BM_Tmpfs_WindowHidden}};
        for (const auto& r : runs)
            benchmark::RegisterBenchmark(r.name, r.run)->Unit(benchmark::kMillisecond)->Iterations(5);
        Bench::App::Run(argc, argv);
        g_main = nullptr;
    }
    Bench::PrintRatios();
    g_server = nullptr;
    curl_global_cleanup();
    return 0;
}
