// HTTP page fetch: the cache file is replaced whole, failures leave it alone,
// and the transfer states show their texts.
#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "update/DownloadPage.h"
#include "update/DownloadState.h"
#include "update/UpdateRun.h"

namespace {

// The transfer controls are attached to the host, host->inet is the fetch object, and TasksLeft 1
// puts each fetch inside a run; target is a fresh temporary file.
class DownloadPageTest : public UpdateTest
{
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        AttachTransferControls(host.get());
        Downloads().FetchObject = &host->inet;
        host->inet.RequestTimeout = 10;
        host->TasksLeft = 1;   // inside a run
        target = TempFile(QStringLiteral("page.Sh"));
    }
    // The loopback server serves the canned reply routed to each path.
    LoopbackHttpServer server;
    QString target;
};

TEST_F(DownloadPageTest, ReplacesAnOlderLongerFileWhole)
{
    // The old file is 3000 bytes and the page 800, so exact equality proves no tail of the old
    // file survives.
    WriteBytes(target, QByteArray(3000, 'o'));
    const QByteArray page(800, 'n');
    server.Route("/p", CannedReply{"200 OK", page, CannedReply::Whole});
    DownloadPage(target, server.Url("/p"), QStringLiteral("fetching"));
    EXPECT_EQ(FileBytes(target), page);
    EXPECT_EQ(host->captionHistory.value(0), QStringLiteral("fetching"));
}

TEST_F(DownloadPageTest, OnlyAWholeSuccessfulReplyReplacesThePage)
{
    // The cap is 3000 bytes: 3001-byte bodies fail with or without a length, while the final
    // 3000-byte body without a length succeeds.
    Downloads().PageCapBytes = 3000;
    struct Case { const char* what; CannedReply reply; };
    const Case cases[] = {
        {"404", {"404 Not Found", "<html>gone</html>"}},
        {"500", {"500 Internal Server Error", "oops"}},
        {"empty", {"200 OK", ""}},
        {"reset, with length", {"200 OK", QByteArray(4000, 'r'), CannedReply::ResetMidBody}},
        {"closed at half, with length", {"200 OK", QByteArray(2000, 'h'), CannedReply::CloseMidBody}},
        {"over the cap", {"200 OK", QByteArray(3001, 'b')}},
        {"over the cap, no length", {"200 OK", QByteArray(3001, 'b'), CannedReply::Whole, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(target, "previous");
        // The log is removed on each pass so that the check below proves this case wrote it.
        QFile::remove(dir.filePath(QStringLiteral("ErrorLog.txt")));
        server.Route("/e", c.reply);
        EXPECT_FALSE(DownloadPage(target, server.Url("/e"), QStringLiteral("x")));
        EXPECT_EQ(FileBytes(target), QByteArray("previous"));
        EXPECT_TRUE(host->panel.value(6).startsWith(QStringLiteral("Not fetched: ") + server.Url("/e")));
        EXPECT_TRUE(FileBytes(dir.filePath(QStringLiteral("ErrorLog.txt"))).contains(server.Url("/e").toLatin1()));
        // Only the target itself matches page.Sh*.
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList({QStringLiteral("page.Sh*")}, QDir::Files),
                  QStringList{QFileInfo(target).fileName()})
            << "no half-written file left beside it";
    }
    server.Route("/ok", CannedReply{"200 OK", QByteArray(3000, 'k'), CannedReply::Whole, false});
    EXPECT_TRUE(DownloadPage(target, server.Url("/ok"), QStringLiteral("x")));
    EXPECT_EQ(FileBytes(target), QByteArray(3000, 'k'));
}

TEST_F(DownloadPageTest, UrlWithoutSchemeIsFetchedOverHttp)
{
    server.Route("/bare?x=1", CannedReply{"200 OK", "bare", CannedReply::Whole});
    // A URL given without a scheme is still fetched over HTTP from the loopback server.
    DownloadPage(target, QStringLiteral("127.0.0.1:%1/bare?x=1").arg(server.Port()), QStringLiteral("x"));
    EXPECT_EQ(FileBytes(target), QByteArray("bare"));
}

TEST_F(DownloadPageTest, FailedTransfersLeaveThePreviousFileUntouched)
{
    // A 1 timeout lets the stalled reply fail quickly; the three URLs give no reply, a cut body
    // and a refused port.
    host->inet.RequestTimeout = 1;
    server.Route("/stall", CannedReply{"200 OK", "never", CannedReply::StallBeforeReply});
    server.Route("/cut", CannedReply{"200 OK", QByteArray(4000, 'c'), CannedReply::CloseMidBody});
    const QString urls[] = {server.Url("/stall"), server.Url("/cut"),
                            QStringLiteral("http://127.0.0.1:%1/refused").arg(UnusedLoopbackPort())};
    for (const QString& url : urls) {
        WriteBytes(target, "previous page");
        host->panelHistory.clear();
        // The caption is set to something else first, so the check below shows that the failure
        // restores the base caption.
        host->SetCaption(QStringLiteral("before"));
        DownloadPage(target, url, QStringLiteral("fetching"));
        EXPECT_EQ(FileBytes(target), QByteArray("previous page")) << url.toStdString();
        EXPECT_TRUE(host->panelHistory.value(6).contains(QStringLiteral("An error occurred in communicating.")))
            << url.toStdString();
        EXPECT_TRUE(host->panel.value(6).startsWith(QStringLiteral("Not fetched: "))) << url.toStdString();
        EXPECT_EQ(host->caption, host->BaseCaption) << url.toStdString();
        EXPECT_FALSE(host->inet.StillExecuting());
    }
}

TEST_F(DownloadPageTest, StopFlagSetShowsTheCaptionAndFetchesNothing)
{
    // With StopFlag at -1, DownloadPage only shows the caption: no request is sent and no file is
    // written.
    host->StopFlag = -1;
    server.Route("/p", CannedReply{"200 OK", "page", CannedReply::Whole});
    DownloadPage(target, server.Url("/p"), QStringLiteral("fetching"));
    EXPECT_EQ(host->caption, QStringLiteral("fetching"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(server.RequestedPaths().isEmpty());
}

TEST_F(DownloadPageTest, StatusTextsFollowTheTransferInOrder)
{
    server.Route("/p", CannedReply{"200 OK", "page", CannedReply::Whole});
    DownloadPage(target, server.Url("/p"), QStringLiteral("fetching"));
    QStringList seen = host->panelHistory.value(6);
    // Repeated texts are dropped, leaving the order: connecting, request, downloading, an empty
    // text, then completion.
    seen.removeDuplicates();
    const QStringList expected = {
        QStringLiteral("Connecting..."), QStringLiteral("request Data"),
        QStringLiteral("Downloading Data..."), QString(),
        QStringLiteral("The request has completed and all data has been received.")};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(host->caption, QStringLiteral("fetching"));
}

TEST_F(DownloadPageTest, StateTextsForEveryState)
{
    // These states show no text.
    for (int state : {1, 2, 6, 8, 0, 13})
        EXPECT_TRUE(TransferStateText(state).isEmpty()) << state;
    EXPECT_EQ(TransferStateText(4), QStringLiteral("connected"));
    EXPECT_EQ(TransferStateText(10), QStringLiteral("Disconnected from the host."));
    host->SetCaption(QStringLiteral("fetching"));
    // Disconnecting puts the base caption back and shows its own text in panel 6.
    InetStateChanged(Inet::icDisconnecting);
    EXPECT_EQ(host->caption, host->BaseCaption);
    EXPECT_EQ(host->panel.value(6), QStringLiteral("Disconnecting..."));
}

TEST_F(DownloadPageTest, CompletedTransferOutsideARunEndsTheBusyState)
{
    // With no tasks left, completion ends the busy state: the button reads Update again and the
    // pointer is 0; with tasks left, the button stays Stop.
    host->TasksLeft = 0;
    host->buttonCaption[0] = QStringLiteral("Stop");
    host->pointer = 11;
    InetStateChanged(Inet::icResponseCompleted);
    EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Update"));
    EXPECT_EQ(host->pointer, 0);
    EXPECT_EQ(host->panel.value(6), TransferStateText(Inet::icResponseCompleted));

    host->TasksLeft = 3;
    host->buttonCaption[0] = QStringLiteral("Stop");
    InetStateChanged(Inet::icResponseCompleted);
    EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Stop"));
}

TEST_F(DownloadPageTest, StopInTheMiddleOfATransferKeepsTheOldFileAndIdlesTheWindow)
{
    WriteBytes(target, "previous page");
    server.Route("/slow", CannedReply{"200 OK", QByteArray(20000, 's'), CannedReply::StallMidBody});
    host->buttonCaption[0] = QStringLiteral("Stop");
    bool stopped = false;
    // StopUpdate is called once, from the panel callback, at the first "Downloading Data..." text,
    // while the body is stalled mid-transfer.
    host->onPanelText = [&stopped](int index, const QString& text) {
        if (index == 6 && text == QLatin1String("Downloading Data...") && !stopped) {
            stopped = true;
            StopUpdate();
        }
    };
    QElapsedTimer clock;
    clock.start();
    DownloadPage(target, server.Url("/slow"), QStringLiteral("fetching"));
    host->onPanelText = nullptr;
    EXPECT_TRUE(stopped);
    // The 5000 ms bound shows the stop, not the stalled server, ended the wait.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(FileBytes(target), QByteArray("previous page"));
    // After the stop, StopFlag is -1, the button reads Update, the caption is the base caption and
    // the transfer is idle.
    EXPECT_EQ(host->StopFlag, -1);
    EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Update"));
    EXPECT_EQ(host->caption, host->BaseCaption);
    EXPECT_FALSE(host->inet.StillExecuting());
}

} // namespace
