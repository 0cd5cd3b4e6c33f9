// The reader against a hostile news server that scripts/check-hostile-news.sh starts on
// 127.0.0.1 (BRIX_HOSTILE_NNTP_PORT, BRIX_HOSTILE_SCENARIO), or against a damaged
// Server.lst (scenarios "server-lst..."): prints the peak memory, the longest time the event
// loop did not turn, and what the user was told, and holds them to their bounds. Skipped
// when no scenario is named.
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
#include <ctime>
#include <functional>
#include <memory>

using HostileNntp = SettingsSandbox;

namespace {

// The CPU time of this thread: on a shared machine it tells the opening's own cost.
qint64 ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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

// A bound the script may set (a sanitized build needs more memory); the default otherwise.
qint64 Bound(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// Server.lst as a damage would leave it, each within the reader's size limit of 32 MiB,
// written in pieces so that the test's own copy adds nothing to the peak it prints.
bool WriteDamagedServerList(const QString& scenario, const QString& path)
{
    constexpr qsizetype limit = 32 * 1024 * 1024;
    qsizetype size = limit;
    QByteArray head;
    QByteArray piece;
    QByteArray tail;
    if (scenario == u"server-lst") {
        // One 30 MiB line between two names (so the file stays under the limit).
        head = "alt.one\r\n";
        piece = QByteArray(1024 * 1024, 'n');
        size = 30 * 1024 * 1024;
        tail = "\r\ncomp.two\r\n";
    } else if (scenario == u"server-lst-names") {
        // 16 million one-letter names.
        for (int i = 0; i < 32768; ++i)
            piece += QByteArray(1, char('a' + (i * 7) % 26)) + '\n';
    } else if (scenario == u"server-lst-empty") {
        piece = QByteArray(1024 * 1024, '\n');
    } else if (scenario == u"server-lst-separators") {
        // Nothing but line ends, blanks and tabs.
        piece = QByteArray("\r\n \t\r\r\n\n").repeated(128 * 1024);
    } else {
        return false;
    }
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly) || list.write(head) != head.size())
        return false;
    for (qsizetype written = 0; written < size; written += piece.size())
        if (list.write(piece) != piece.size())
            return false;
    return list.write(tail) == tail.size();
}

} // namespace

TEST_F(HostileNntp, ReaderStaysSmallAndAnswers)
{
    const QString scenario = qEnvironmentVariable("BRIX_HOSTILE_SCENARIO");
    if (scenario.isEmpty())
        GTEST_SKIP() << "no hostile scenario";
    QElapsedTimer clock;
    clock.start();
    if (scenario.startsWith(u"server-lst")) {
        // Qt sets up its fonts and style for the first window a program shows, a few hundred
        // milliseconds in the sanitized build: in the program the main window has done so
        // before the reader opens, and here a first reader without a Server.lst does.
        {
            const std::unique_ptr<News> first(new News);
            first->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
        }
        ASSERT_TRUE(WriteDamagedServerList(scenario, dir.filePath(QStringLiteral("Server.lst")))) << "unknown scenario";
        // The window opens from a turn of the event loop, as the main window's menu opens it,
        // so the watch sees the whole opening as one pause.
        LoopWatch watch;
        News* news = nullptr;
        qint64 openMs = -1;
        qint64 openCpuMs = -1;
        QElapsedTimer shown;
        QTimer::singleShot(0, [&] {
            QElapsedTimer opening;
            opening.start();
            const qint64 cpu = ThreadCpuMs();
            news = new News;
            news->show();
            openMs = opening.elapsed();
            openCpuMs = ThreadCpuMs() - cpu;
            shown.start();
        });
        // The list is read and sorted in turns of the event loop after the opening: the watch
        // runs until its end is said, and a moment more for the first paint of the list.
        QElapsedTimer ended;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!ended.isValid() && news && news->StatusText().startsWith(u"Finished getting list"))
                    ended.start();
                return ended.isValid() && ended.elapsed() > 300;
            },
            120000))
            << (news ? news->StatusText().toStdString() : "no window");
        const qint64 fillMs = shown.elapsed() - ended.elapsed();
        const qint64 peak = PeakKiB();
        std::printf("scenario %s: window open in %lld ms (CPU %lld ms), list filled %lld ms later, longest loop pause "
                    "%lld ms, peak %lld KiB, groups %d\n  told: %s\n",
                    qPrintable(scenario), openMs, openCpuMs, fillMs, watch.Longest(), peak, news->List1->Count(),
                    qPrintable(news->StatusText().left(600)));
        EXPECT_LT(watch.Longest(), Bound("BRIX_HOSTILE_MAX_PAUSE_MS", 500));
        EXPECT_LT(peak, Bound("BRIX_HOSTILE_MAX_PEAK_KIB", 300 * 1000 * 1000 / 1024));
        if (scenario == u"server-lst-names") {
            EXPECT_EQ(news->List1->Count(), GroupList::MaxGroups);
            EXPECT_TRUE(news->StatusText().contains(GroupList::FullText()));
        }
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
    // The names that came last are sorted into the list after the reply's end.
    const bool ended = RunUntil(
        [&] { return (client.NewsState == u"None" || !client.NewsConnected) && !news->List1->Sorting(); }, 600000);
    std::printf("scenario %s: ended %d in %lld ms, longest loop pause %lld ms, peak %lld KiB, groups %d, rows %d, "
                "body %lld chars\n  told: %s\n",
                qPrintable(scenario), int(ended), clock.elapsed(), watch.Longest(), PeakKiB(), news->List1->Count(),
                news->FG->Rows() - 2, qint64(client.BodyText().size()), qPrintable(told.join(QStringLiteral(" | ")).left(600)));
    EXPECT_TRUE(ended);
    EXPECT_LT(watch.Longest(), Bound("BRIX_HOSTILE_MAX_PAUSE_MS", 500));
    client.Disconnect();
}
