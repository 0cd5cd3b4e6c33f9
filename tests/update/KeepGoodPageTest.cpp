// An update run against a peer that misbehaves on purpose, over HTTP and over the raw
// socket: the cached page is only ever replaced by a whole, good page of the task's size;
// every other reply leaves it byte for byte, lands in ErrorLog.txt and in the run's count.
// A headline page without headlines leaves the old headlines.
#include "TaskTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QFile>

#include "core/SharedState.h"
#include "platform/events/DoEvents.h"
#include "update/DownloadState.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"

namespace {

using KeepGoodPageTest = TaskTest;

// The two ways a page is fetched: the HTTP control (Inet) or the raw socket (Winsock).
enum class Via { Http, Socket };

struct Case
{
    const char* what;
    Via via;
    QByteArray reply;
    RawTcpPeer::Ending ending;
    bool replaces = false;   // a good page: it replaces the old one, nothing is logged
    bool quit = false;       // the program quits once part of the page has come
    QByteArray stored = {};  // what a good raw reply stores, when not the reply as it came
};

// The status line, a Content-Type header and any extra headers, closed by the blank line that ends
// the head.
QByteArray Head(const QByteArray& status, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\n" + headers + "\r\n";
}

// Page(75) is "<html>" followed by 69 'n' bytes. Only the size changes from one case to another.
QByteArray Page(int size)
{
    QByteArray page(size, 'n');
    page.replace(0, 6, "<html>");
    return page;
}

QByteArray Length(int size)
{
    return "Content-Length: " + QByteArray::number(size) + "\r\n";
}

TEST_F(KeepGoodPageTest, OnlyAWholeGoodPageReplacesTheCachedOne)
{
    // 3000 bytes is under the 4096-byte cap and over both boxes' minimums, so only this page's
    // form decides whether it is kept.
    const QByteArray good = Head("200 OK", Length(3000)) + Page(3000);
    const QByteArray chunkHead = Head("200 OK", "Transfer-Encoding: chunked\r\n");
    const QByteArray good3000 = Page(3000);
    // The 75-byte pages are well formed but too small for either box. The 5000-byte pages pass the
    // 4096 cap. The socket cases use 2800 bytes, over box 9's 2500, so the fault in the transfer
    // alone makes them fail. In the chunked whole page, the sizes 7D0 and 3e8 are 2000 and 1000 in
    // hex, which adds up to 3000, with a chunk extension and a trailer to be skipped. BB8 (3000)
    // is cut off at 2800. "ZZ" is not a hex size.
    const Case cases[] = {
        {"HTTP whole page", Via::Http, good, RawTcpPeer::Close, true},
        {"HTTP short well-formed page", Via::Http, Head("200 OK", Length(75)) + Page(75), RawTcpPeer::Close},
        {"HTTP reset, no length", Via::Http, Head("200 OK") + Page(2000), RawTcpPeer::Reset},
        {"HTTP reset, with length", Via::Http, Head("200 OK", Length(4000)) + Page(2000), RawTcpPeer::Reset},
        {"HTTP closed short of its length", Via::Http, Head("200 OK", Length(4000)) + Page(2000), RawTcpPeer::Close},
        {"HTTP broken chunk", Via::Http, chunkHead + "800\r\n" + Page(2048) + "\r\nZZ\r\n", RawTcpPeer::Close},
        {"HTTP chunks cut", Via::Http, chunkHead + "800\r\n" + Page(2048) + "\r\n800\r\nabc", RawTcpPeer::Close},
        {"HTTP 404", Via::Http, Head("404 Not Found", Length(1500)) + Page(1500), RawTcpPeer::Close},
        {"HTTP 500", Via::Http, Head("500 Internal Server Error", Length(1500)) + Page(1500), RawTcpPeer::Close},
        {"HTTP empty", Via::Http, Head("200 OK", Length(0)), RawTcpPeer::Close},
        {"HTTP nothing at all", Via::Http, "", RawTcpPeer::Close},
        {"HTTP garbage", Via::Http, "no HTTP here\r\n\r\n" + Page(1500), RawTcpPeer::Close},
        {"HTTP over the cap", Via::Http, Head("200 OK") + Page(5000), RawTcpPeer::Close},
        {"HTTP time-out", Via::Http, Head("200 OK", Length(4000)) + Page(1000), RawTcpPeer::KeepOpen},
        {"HTTP quit mid-page", Via::Http, Head("200 OK") + Page(2000), RawTcpPeer::KeepOpen, false, true},
        {"socket whole page", Via::Socket, good, RawTcpPeer::Close, true},
        {"socket short well-formed page", Via::Socket, Head("200 OK", Length(75)) + Page(75), RawTcpPeer::Close},
        {"socket reset, no length", Via::Socket, Head("200 OK") + Page(2800), RawTcpPeer::Reset},
        {"socket reset, with length", Via::Socket, Head("200 OK", Length(4000)) + Page(2800), RawTcpPeer::Reset},
        {"socket 404", Via::Socket, Head("404 Not Found", Length(2800)) + Page(2800), RawTcpPeer::Close},
        {"socket 500", Via::Socket, Head("500 Internal Server Error") + Page(2800), RawTcpPeer::Close},
        {"socket empty", Via::Socket, "", RawTcpPeer::Close},
        {"socket garbage", Via::Socket, "no HTTP here\r\n\r\n" + Page(2800), RawTcpPeer::Close},
        {"socket over the cap", Via::Socket, Head("200 OK") + Page(5000), RawTcpPeer::Close},
        {"socket time-out", Via::Socket, Head("200 OK") + Page(2800), RawTcpPeer::KeepOpen},
        {"socket quit mid-page", Via::Socket, Head("200 OK") + Page(2800), RawTcpPeer::KeepOpen, false, true},
        {"socket chunked whole page", Via::Socket,
         chunkHead + "7D0;part=1\r\n" + good3000.left(2000) + "\r\n3e8\r\n" + good3000.mid(2000) + "\r\n0\r\nX-Sum: 1\r\n\r\n",
         RawTcpPeer::Close, true, false, Head("200 OK") + good3000 + "\r\n"},
        {"socket chunked, cut before its last chunk", Via::Socket,
         chunkHead + "7D0\r\n" + good3000.left(2000) + "\r\n3e8\r\n" + good3000.mid(2000) + "\r\n", RawTcpPeer::Close},
        {"socket chunked, cut in a chunk", Via::Socket, chunkHead + "BB8\r\n" + Page(2800), RawTcpPeer::Close},
        {"socket chunked, reset", Via::Socket, chunkHead + "AF0\r\n" + Page(2800) + "\r\n", RawTcpPeer::Reset},
        {"socket broken chunk", Via::Socket, chunkHead + "800\r\n" + Page(2048) + "\r\nZZ\r\n0\r\n\r\n", RawTcpPeer::Close},
    };
    SetStocks({"MSFT"});
    // A low cap and one-second time-outs keep the over-the-cap and time-out cases short.
    Downloads().PageCapBytes = 4096;
    Downloads().RunRequestTimeout = 1;
    Downloads().SocketTimeoutSeconds = 1;
    const QString log = dir.filePath(QStringLiteral("ErrorLog.txt"));
    const QByteArray previous = Page(2600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A quit case marks the program as quitting, so the mark is cleared before every case and
        // again after it.
        ResetProgramQuitting();
        RawTcpPeer peer(c.reply, c.ending);
        PointSitesAt(peer.Port());
        // Box 3 keeps a balance sheet of 1000 bytes or more; box 9 a split history of 2500.
        TickOnly({c.via == Via::Http ? 3 : 9});
        const QString page = Cached(c.via == Via::Http ? QStringLiteral("MSFT_ABS.Sh") : QStringLiteral("MSFT_sp.Sh"));
        // The old page, 2600 bytes, is over both minimums. An unchanged file therefore means the
        // run kept it, not that it was too small.
        WriteBytes(page, previous);
        // Any log found later was written by this case.
        QFile::remove(log);

        bool quitting = false;
        const auto quit = [&quitting, &c] {
            if (!c.quit || quitting)
                return;
            // As the main window's quit does: mark it, then end the program's loop.
            quitting = true;
            MarkProgramQuitting();
            QCoreApplication::exit(0);
        };
        // Quitting happens on the first bytes of the response: the HTTP control's receiving state,
        // or the socket's first data.
        const auto onState = QObject::connect(&host->inet, &Inet::StateChanged, &host->inet, [&quit](int state) {
            if (state == Inet::icReceivingResponse)
                quit();
        });
        const auto onData = QObject::connect(&host->socket, &Winsock::DataArrival, &host->socket, quit);
        if (c.quit) {
            // The run starts from inside the event loop, so that QCoreApplication::exit has a
            // running loop to end. exec returns once the quit lambda has run.
            QTimer::singleShot(0, [] { RunUpdate(); });
            QCoreApplication::exec();
        } else {
            RunUpdate();
        }
        // Disconnected so that the next case's transfers do not call this case's quit.
        QObject::disconnect(onState);
        QObject::disconnect(onData);
        ResetProgramQuitting();

        // Exactly one request per case: a failed page is not fetched again.
        ASSERT_EQ(peer.Requests().size(), 1);
        EXPECT_EQ(quitting, c.quit);
        if (c.replaces) {
            const QByteArray body = Page(3000);
            // Over HTTP only the body is stored. The raw socket stores the reply as it came, plus
            // CR LF, unless the case gives what should be stored, as the chunked page does with
            // its framing removed.
            EXPECT_EQ(FileBytes(page), c.via == Via::Http ? body : c.stored.isEmpty() ? c.reply + "\r\n" : c.stored);
            EXPECT_FALSE(QFile::exists(log));
            EXPECT_EQ(Downloads().FailedPages, 0);
        } else if (c.quit) {
            // Quitting is the user's own choice, not a failed page.
            EXPECT_EQ(FileBytes(page), previous);
            EXPECT_FALSE(QFile::exists(log));
        } else {
            EXPECT_EQ(FileBytes(page), previous);
            // The log names the routine that failed: DownloadPage for HTTP, SocketGet for the
            // socket.
            EXPECT_TRUE(FileBytes(log).contains("Where: " + QByteArray(c.via == Via::Http ? "DownloadPage" : "SocketGet")));
            EXPECT_EQ(Downloads().FailedPages, 1);
            EXPECT_EQ(host->panel.value(6), QStringLiteral("1 page could not be fetched (see ErrorLog.txt)"));
        }
        EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Update"));
        // Listing every file whose name starts with the page's name must find the page alone.
        EXPECT_EQ(QDir(QFileInfo(page).path()).entryList({QFileInfo(page).fileName() + QLatin1Char('*')}, QDir::Files),
                  QStringList{QFileInfo(page).fileName()})
            << "no temporary file left beside the page";
    }
}

TEST_F(KeepGoodPageTest, APageWithoutHeadlinesKeepsThePreviousHeadlines)
{
    SetStocks({"MSFT"});
    const QString headlines = dir.filePath(QStringLiteral("Cache/News/MSFT.txt"));
    WriteBytes(headlines, "\" Mon 9:30 ET  Old news;\"\r\n");
    // The reply is a good page that simply holds no headlines.
    server.Route("/q?s=MSFT", CannedReply{"200 OK", "<html><body>Please try again later.</body></html>"});
    UpdateNews();
    EXPECT_EQ(server.RequestedPaths(), QList<QByteArray>({"/q?s=MSFT"}));
    EXPECT_EQ(FileBytes(headlines), QByteArray("\" Mon 9:30 ET  Old news;\"\r\n"));
}

} // namespace
