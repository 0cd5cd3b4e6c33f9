// The reader against a hostile news server that scripts/check-hostile-news.sh starts on
// 127.0.0.1 (BRIX_HOSTILE_NNTP_PORT, BRIX_HOSTILE_SCENARIO), or against a damaged
// Server.lst (scenario "server-lst"): prints the peak memory, the longest time the event
// loop did not turn, and what the user was told. Skipped when no scenario is named.
#include "SettingsSandbox.h"
#include "messaging/news/GroupList.h"
#include "messaging/news/News.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>

using HostileNntp = SettingsSandbox;

namespace {

qint64 PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The longest pause between two turns of the event loop while it runs.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_clock.start();
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_tick.start();
    }
    qint64 Longest() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_longest = 0;
};

// Runs the event loop as the program does (QTest's waits sleep between turns) until done.
bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    return done();
}

} // namespace

TEST_F(HostileNntp, ReaderStaysSmallAndAnswers)
{
    const QString scenario = qEnvironmentVariable("BRIX_HOSTILE_SCENARIO");
    if (scenario.isEmpty())
        GTEST_SKIP() << "no hostile scenario";
    QElapsedTimer clock;
    clock.start();
    if (scenario == u"server-lst") {
        QFile list(dir.filePath(QStringLiteral("Server.lst")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("alt.one\r\n" + QByteArray(30 * 1024 * 1024, 'n') + "\r\ncomp.two\r\n");
        list.close();
        clock.restart();
        auto* news = new News;
        news->show();
        const qint64 openMs = clock.elapsed();
        std::printf("scenario %s: window open in %lld ms, groups %d, peak %lld KiB, told: %s\n",
                    qPrintable(scenario), openMs, news->List1->Count(), PeakKiB(), qPrintable(news->StatusText()));
        EXPECT_LT(openMs, 500);
        return;
    }
    const int port = qEnvironmentVariableIntValue("BRIX_HOSTILE_NNTP_PORT");
    ASSERT_GT(port, 0);
    auto* news = new News;
    news->show();
    NewsClient& client = news->Client();
    client.Port = port;
    client.NewsHost = QStringLiteral("127.0.0.1");
    QStringList told;
    QObject::connect(&client, &NewsClient::StatusText, [&told](const QString& t) { told << t; });
    news->cmdConnect_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.NewsConnected && !client.ReplyDue(); }, 10000));
    LoopWatch watch;
    clock.restart();
    MsgBoxScript boxes;
    if (scenario.startsWith(u"list")) {
        boxes.QueueAnswer(vbYes);
        news->cmdServerList_Click();
    } else if (scenario == u"body") {
        client.ReadArticle(QStringLiteral("1"));
    } else {
        news->List1->AddNames({QStringLiteral("g")});
        news->List1->SelectIndex(0);
        news->cmdListGroup_Click();
    }
    const bool ended = RunUntil([&] { return client.NewsState == u"None" || !client.NewsConnected; }, 600000);
    std::printf("scenario %s: ended %d in %lld ms, longest loop pause %lld ms, peak %lld KiB, groups %d, rows %d, "
                "body %lld chars\n  told: %s\n",
                qPrintable(scenario), int(ended), clock.elapsed(), watch.Longest(), PeakKiB(), news->List1->Count(),
                news->FG->Rows() - 2, qint64(client.BodyText().size()), qPrintable(told.join(QStringLiteral(" | ")).left(600)));
    EXPECT_TRUE(ended);
    EXPECT_LT(watch.Longest(), 500);
    client.Disconnect();
}
