// The desktop's opener is watched while the program goes on: the open returns at once, a
// failure is told when the opener ends (over a window that exists then), an opener still at
// work later is left to finish, and none outlives the program.
#include "FakeOpener.h"
#include "WaitFor.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

// A window whose button opens a target and then goes on with its own work, as the research
// windows do (they roll up and close after the open).
class OpeningWindow : public QWidget
{
public:
    explicit OpeningWindow(const QString &target) : button(new QPushButton(QStringLiteral("Query"), this))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        connect(button, &QPushButton::clicked, this, [this, target] {
            ShellOpenOrSay(target);
            button->setText(QStringLiteral("Asked"));
        });
    }
    QPushButton *button;
};

// True when the next pass of the event loop has not come yet.
class EventLoopProbe
{
public:
    EventLoopProbe() { QTimer::singleShot(0, [ran = m_ran] { *ran = true; }); }
    bool Ran() const { return *m_ran; }

private:
    std::shared_ptr<bool> m_ran = std::make_shared<bool>(false);
};

TEST(ShellOpenerWatch, AWindowClosedWhileItsOpenerRunsIsLeftAloneAndTheBoxStillComes)
{
    QWidget mainWindow;
    mainWindow.show();
    SetMsgBoxParent(&mainWindow);
    const QString target = QStringLiteral("http://host.test/chart?s=IBM");
    FakeOpener opener(3, "sleep 0.5");
    MsgBoxScript boxes;
    QPointer<OpeningWindow> window = new OpeningWindow(target);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The user closes the window while the opener still runs.
    QTimer::singleShot(100, [window] {
        if (window)
            window->close();
    });
    QTest::mouseClick(window->button, Qt::LeftButton);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->button->text(), QStringLiteral("Asked"));
    WAIT_TRUE(window.isNull());
    WAIT_TRUE(NoOpenerAtWork());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(target)) << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(boxes.Calls()[0].owner, &mainWindow);
    SetMsgBoxParent(nullptr);
}

TEST(ShellOpenerWatch, TwoOpensInARowEachTellTheirOwnTarget)
{
    const QString first = QStringLiteral("http://host.test/first");
    const QString second = QStringLiteral("http://host.test/second");
    MsgBoxScript boxes;
    EventLoopProbe probe;
    FakeOpener slow(3, "sleep 0.4");
    EXPECT_TRUE(ShellOpenOrSay(first));
    FakeOpener quick(3);
    EXPECT_TRUE(ShellOpenOrSay(second));
    EXPECT_FALSE(probe.Ran()); // both returned at once, before anything else ran
    EXPECT_TRUE(boxes.Calls().isEmpty());
    WAIT_TRUE(NoOpenerAtWork());
    ASSERT_EQ(boxes.Calls().size(), 2);
    QStringList named;
    for (const MsgBoxScript::Call &call : boxes.Calls())
        for (const QString &target : {first, second})
            if (call.prompt.contains(target + QLatin1Char(' ')))
                named << target;
    named.sort();
    EXPECT_EQ(named, (QStringList{first, second}));
}

TEST(ShellOpenerWatch, AnOpenerStillAtWorkAfterTheWatchIsLeftToFinishAndNotTold)
{
    QTemporaryDir dir;
    const QString done = dir.filePath(QStringLiteral("done"));
    // It works on past the watch, then ends with a fault that no longer means anything.
    FakeOpener opener(3, "sleep 3.5; echo done > '" + done.toLocal8Bit() + "'");
    MsgBoxScript boxes;
    EventLoopProbe probe;
    EXPECT_TRUE(ShellOpenOrSay(QStringLiteral("http://host.test/slow")));
    EXPECT_FALSE(probe.Ran());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(done); }, 30000));
    WAIT_TRUE(NoOpenerAtWork());
    EXPECT_TRUE(boxes.Calls().isEmpty());
}

// Started in a program of its own by the next test: it leaves an opener at work and ends.
TEST(ShellOpenerWatch, DISABLED_LeavesAnOpenerAtWork)
{
    ShellOpenerOverride opener(qEnvironmentVariable("BRIX_TEST_OPENER"));
    EXPECT_TRUE(ShellOpen(QStringLiteral("http://host.test/")));
    const QString pid = qEnvironmentVariable("BRIX_TEST_OPENER_PID");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(pid).size() > 0; }, 30000));
}

TEST(ShellOpenerWatch, AnOpenerAtWorkEndsWithTheProgramWhichQuitsAtOnce)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString script = dir.filePath(QStringLiteral("opener"));
    ASSERT_TRUE(WriteShellScript(script, "echo $$ > '" + pidFile.toLocal8Bit() + "'\nexec sleep 60\n"));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIX_TEST_OPENER"), script);
    env.insert(QStringLiteral("BRIX_TEST_OPENER_PID"), pidFile);
    for (const char *own : {"GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS"}) // this run's, not the child's
        env.remove(QString::fromLatin1(own));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ShellOpenerWatch.DISABLED_LeavesAnOpenerAtWork"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(program.waitForFinished(40000));
    const QByteArray output = program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_LT(took.elapsed(), 30000);

    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly)) << output.toStdString();
    const pid_t opener = pid_t(pid.readAll().trimmed().toLongLong());
    ASSERT_GT(opener, 0);
    const bool gone = ::kill(opener, 0) != 0 && errno == ESRCH;
    EXPECT_TRUE(gone) << "the opener outlived the program";
    if (!gone)
        ::kill(opener, SIGKILL);
}

} // namespace
