// Raw HTTP/1.0 fetch on the main window's socket: exact request bytes, the
// reply stored with CR LF when the peer closes, and bounded waits.
#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "platform/net/RawHttp.h"
#include "update/DownloadState.h"
#include "update/SocketGet.h"
#include "update/UpdateRun.h"

namespace {

using SocketGetTest = UpdateTest;

// The URL goes into the request as it stands, with its space and %22 left unescaped, between "GET"
// and "HTTP/1.0". Two Accept lines and an empty line follow it.
TEST(RawHttpRequestTest, IsTheUrlBetweenGetAndVersionThenTwoAcceptLines)
{
    EXPECT_EQ(RawHttpRequest(QStringLiteral("http://h.example/a b?c=%22")),
              QByteArray("GET http://h.example/a b?c=%22 HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n"));
    // A line break in the URL would add lines of its own to the request.
    EXPECT_TRUE(RawHttpRequest(QStringLiteral("http://h/x\r\nHost: evil")).isEmpty());
    // A bare LF is refused just like CR LF, so an empty request is the only result for any URL
    // holding a line break.
    EXPECT_TRUE(RawHttpRequest(QStringLiteral("http://h/x\ny")).isEmpty());
}

// DecodeChunkedBody returns the joined chunk data, or nullopt with the reason in why. With a cap
// of 100, hex 65 (101) is refused at its size line before any data arrives. Two chunks of hex 40
// (64 each) come to 128 and are refused as a page over the cap. A size too large to hold reports
// the cap reason, not a malformed size. Trailers and a missing final empty line are accepted, but
// ending before the 0 chunk is "cut short".
TEST(ChunkedBodyTest, DecodesWholeBodiesAndRefusesBrokenOrCutOnes)
{
    const struct
    {
        const char* what;
        QByteArray body;
        std::optional<QByteArray> data;   // nullopt: refused
        // why defaults to empty for the accepted cases, so the check below also proves that a
        // successful decode leaves why untouched.
        const char* why = "";
    } cases[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
        {"upper and lower case sizes", "a\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\n\r\n", "0123456789abcdefghij"},
        {"leading zeros", "0003\r\nabc\r\n000\r\n\r\n", "abc"},
        {"extensions", "3;name=value\r\nabc\r\n2 ; x=\"y;z\"\r\nde\r\n0;end\r\n\r\n", "abcde"},
        {"trailers", "3\r\nabc\r\n0\r\nExpires: never\r\nX-Sum: 1\r\n\r\n", "abc"},
        {"LF line ends", "3\nabc\n0\n\n", "abc"},
        {"data holding CR LF", "4\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n"},
        {"nothing after the last chunk", "3\r\nabc\r\n0\r\n", "abc"},
        {"size not hexadecimal", "3\r\nabc\r\nZZ\r\n", std::nullopt, "Malformed chunk size"},
        {"size with a sign", "+3\r\nabc\r\n0\r\n\r\n", std::nullopt, "Malformed chunk size"},
        {"size with a blank inside", "1 0\r\n", std::nullopt, "Malformed chunk size"},
        {"empty size line", "\r\nabc\r\n0\r\n\r\n", std::nullopt, "Malformed chunk size"},
        {"data longer than its size", "3\r\nabcd\r\n0\r\n\r\n", std::nullopt, "Chunk not followed by its line end"},
        {"size over the cap", "65\r\n", std::nullopt, "Chunk larger than 100 bytes"},
        {"size that would overflow", "fffffffffffffffffffffff\r\n", std::nullopt, "Chunk larger than 100 bytes"},
        {"chunks over the cap", "40\r\n" + QByteArray(64, 'x') + "\r\n40\r\n" + QByteArray(64, 'y') + "\r\n0\r\n\r\n",
         std::nullopt, "Page larger than 100 bytes"},
        {"cut in a size line", "3\r\nabc\r\n1", std::nullopt, "Reply cut short before its last chunk"},
        {"cut in the data", "5\r\nabc", std::nullopt, "Reply cut short before its last chunk"},
        {"cut after the data", "3\r\nabc", std::nullopt, "Reply cut short before its last chunk"},
        {"cut before the last chunk", "3\r\nabc\r\n", std::nullopt, "Reply cut short before its last chunk"},
        {"no body", "", std::nullopt, "Reply cut short before its last chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        // The cap of 100 is what the size-cap cases measure against.
        EXPECT_EQ(DecodeChunkedBody(c.body, 100, &why), c.data);
        EXPECT_EQ(why, QString::fromLatin1(c.why));
    }
}

// WholeHttpPage removes only the Transfer-Encoding line, including a folded continuation, and puts
// the decoded bytes in place of the chunked body. Content-Length stays even when it no longer
// matches. A reply that is not chunked is returned unchanged. Codings other than chunked (alone or
// after identity), an empty decoded body, a cut body and a non-2xx status are all refused.
TEST(ChunkedBodyTest, AWholePageKeepsItsHeadButTheTransferCoding)
{
    // The body decodes to "<html>": 4 bytes "<htm" plus 2 bytes "l>". The trailer line must not
    // appear in the page.
    const QByteArray body = "4\r\n<htm\r\n2\r\nl>\r\n0\r\nX-Trailer: t\r\n\r\n";
    const struct
    {
        const char* what;
        QByteArray reply;
        std::optional<QByteArray> page;
        const char* why = "";
    } cases[] = {
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-A: 1\r\n\r\n" + body,
         "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\n<html>"},
        {"name in another case, folded value, a length beside it",
         "HTTP/1.1 200 OK\r\ntransfer-ENCODING:\r\n  Chunked\r\nContent-Length: 9999\r\n\r\n" + body,
         "HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n<html>"},
        {"LF head", "HTTP/1.1 200 OK\nTransfer-Encoding: identity, chunked\n\n" + body, "HTTP/1.1 200 OK\n\n<html>"},
        {"not chunked", "HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\n<html>", "HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\n<html>"},
        {"chunks holding nothing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", std::nullopt,
         "Empty reply"},
        {"compressed", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + body, std::nullopt,
         "Transfer coding not understood: gzip, chunked"},
        {"cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<htm\r\n", std::nullopt,
         "Reply cut short before its last chunk"},
        {"404 chunked", "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n" + body, std::nullopt, "HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        // The cap of 1000 is far above the 6 decoded bytes, so no case here is refused for size.
        EXPECT_EQ(WholeHttpPage(c.reply, 1000, &why), c.page);
        EXPECT_EQ(why, QString::fromLatin1(c.why));
    }
}

TEST_F(SocketGetTest, SendsTheExactRequestAndStoresTheReplyPlusCrLf)
{
    // 15-character status line, a 23-character header, an empty line, one byte of body.
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nX";
    // The byte counts are 15 + 2 + 23 + 2 + 2 + 1 = 45, so the stored file must be 47 bytes once
    // CR LF is added.
    ASSERT_EQ(reply.size(), 45);
    RawTcpPeer peer(reply);
    const QString url = QStringLiteral("http://quotes.example/q?s=AB%26C");
    const QString target = TempFile(QStringLiteral("raw.Sh"));
    // Writing 500 bytes first shows the target is replaced whole. A 47-byte write over the old
    // file would leave 453 'o's behind.
    WriteBytes(target, QByteArray(500, 'o'));

    SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), url, target, QStringLiteral("getting"));

    ASSERT_EQ(peer.Requests().size(), 1);
    // The bytes sent are exactly RawHttpRequest's form, with %26 passed through as it stands.
    EXPECT_EQ(peer.Requests()[0], QByteArray("GET " + url.toLatin1() + " HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n"));
    EXPECT_EQ(FileBytes(target), reply + "\r\n");
    EXPECT_EQ(host->socket.State(), Winsock::sckClosed);
    EXPECT_EQ(Downloads().SocketConnected, 0);
    EXPECT_EQ(host->caption, host->BaseCaption);
    // The caption is back to its base after the call, so the history is the only proof that
    // "getting" was shown during the transfer.
    EXPECT_TRUE(host->captionHistory.contains(QStringLiteral("getting")));
}

TEST_F(SocketGetTest, EachTransferStartsWithAnEmptyBuffer)
{
    RawTcpPeer peer("HTTP/1.0 200 OK\r\n\r\nfirst reply");
    const QString first = TempFile(QStringLiteral("one.Sh"));
    const QString second = TempFile(QStringLiteral("two.Sh"));
    SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("http://a/1"), first, QStringLiteral("1"));
    // The same peer answers the next connection with this shorter reply. If the receive buffer
    // carried over, the second file would hold bytes of the first reply.
    peer.SetReply("HTTP/1.0 200 OK\r\n\r\n2nd");
    SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("http://a/2"), second, QStringLiteral("2"));
    EXPECT_EQ(FileBytes(first), QByteArray("HTTP/1.0 200 OK\r\n\r\nfirst reply\r\n"));
    EXPECT_EQ(FileBytes(second), QByteArray("HTTP/1.0 200 OK\r\n\r\n2nd\r\n"));
}

// Only a whole 2xx reply ended by the peer's orderly close replaces the cached page.
TEST_F(SocketGetTest, RepliesThatAreNotAWholePageKeepThePreviousFile)
{
    // The 3001-byte body goes over this 3000-byte cap. Because KeepOpen never ends the reply, only
    // the cap can stop that transfer. The half reply promises 2000 body bytes but sends 1000, so
    // it is short even when closed cleanly.
    Downloads().PageCapBytes = 3000;
    const QByteArray half = "HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n" + QByteArray(1000, 'h');
    const struct
    {
        const char* what;
        QByteArray reply;
        RawTcpPeer::Ending ending;
    } cases[] = {
        {"nothing", "", RawTcpPeer::Close},
        {"garbage", "just some bytes\r\n\r\nthat are no HTTP", RawTcpPeer::Close},
        {"404", "HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>", RawTcpPeer::Close},
        {"500", "HTTP/1.0 500 Server Error\r\n\r\noops", RawTcpPeer::Close},
        {"headers only", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n", RawTcpPeer::Close},
        {"cut in the headers", "HTTP/1.0 200 OK\r\nContent-Ty", RawTcpPeer::Close},
        {"half a page, closed", half, RawTcpPeer::Close},
        {"half a page, reset", half, RawTcpPeer::Reset},
        {"no length, reset", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(1000, 'r'), RawTcpPeer::Reset},
        {"over the cap", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3001, 'b'), RawTcpPeer::KeepOpen},
    };
    host->TasksLeft = 1;
    // With TasksLeft and RunActive set, each failure is written to ErrorLog.txt instead of a box.
    // The empty-box check after the loop covers every case.
    Downloads().RunActive = true;   // as in an update run: no box waits for the user
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawTcpPeer peer(c.reply, c.ending);
        const QString target = TempFile(QStringLiteral("kept.Sh"));
        WriteBytes(target, "previous page");
        // The log is removed for each case, and each URL is made unique from its what text, so the
        // check below sees only this case's entry.
        QFile::remove(TempFile(QStringLiteral("ErrorLog.txt")));
        const QString url = QStringLiteral("http://a/%1").arg(QString::fromLatin1(c.what).replace(' ', '_'));
        EXPECT_FALSE(SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), url, target, QStringLiteral("x")));
        EXPECT_EQ(FileBytes(target), QByteArray("previous page"));
        EXPECT_TRUE(FileBytes(TempFile(QStringLiteral("ErrorLog.txt"))).contains(url.toLatin1()));
        EXPECT_EQ(host->socket.State(), Winsock::sckClosed);
    }
    EXPECT_TRUE(boxes->Calls().isEmpty());
}

// RunActive is not set here, so a refused connection raises one OK-only box whose prompt starts
// with "Error ". The target keeps its old bytes.
TEST_F(SocketGetTest, RefusedConnectionShowsOneErrorBoxAndTheWaitEnds)
{
    const QString target = TempFile(QStringLiteral("refused.Sh"));
    WriteBytes(target, "old");
    SocketGet(QStringLiteral("127.0.0.1"), UnusedLoopbackPort(), QStringLiteral("http://a/"), target, QStringLiteral("x"));
    ASSERT_EQ(boxes->Calls().size(), 1);
    EXPECT_TRUE(boxes->Calls()[0].prompt.startsWith(QStringLiteral("Error ")));
    EXPECT_EQ(boxes->Calls()[0].buttons, vbOKOnly);
    EXPECT_EQ(FileBytes(target), QByteArray("old"));
    EXPECT_EQ(host->socket.State(), Winsock::sckClosed);
}

TEST_F(SocketGetTest, APeerThatNeverClosesIsDroppedAfterTheBound)
{
    // With a one-second bound, the 4000 ms check allows slack for the loop while still failing if
    // the wait did not end on the bound.
    Downloads().SocketTimeoutSeconds = 1;
    RawTcpPeer peer("partial reply", /*closeAfterReply=*/false);
    const QString target = TempFile(QStringLiteral("stall.Sh"));
    WriteBytes(target, "old");
    QElapsedTimer clock;
    clock.start();
    SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("http://a/"), target, QStringLiteral("x"));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(FileBytes(target), QByteArray("old"));
    EXPECT_EQ(host->socket.State(), Winsock::sckClosed);
    EXPECT_EQ(Downloads().SocketConnected, 0);
    EXPECT_EQ(host->caption, host->BaseCaption);
}

TEST_F(SocketGetTest, StopDuringAConnectedTransferClosesWithoutWriting)
{
    RawTcpPeer peer("partial reply", /*closeAfterReply=*/false);
    const QString target = TempFile(QStringLiteral("stop.Sh"));
    WriteBytes(target, "old");
    // Stop is queued on the first DataArrival, so it runs from the event loop while SocketGet
    // waits, not inside the signal. The run must then set StopFlag to -1 and return without
    // writing the target.
    QObject::connect(&host->socket, &Winsock::DataArrival, &host->socket, [] { StopUpdate(); },
                     Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    SocketGet(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("http://a/"), target, QStringLiteral("x"));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(FileBytes(target), QByteArray("old"));
    EXPECT_EQ(host->StopFlag, -1);
    EXPECT_EQ(Downloads().SocketConnected, 0);
    EXPECT_EQ(host->socket.State(), Winsock::sckClosed);
}

} // namespace
