// The built program from outside, the way a session ends it or a limit meets it: TERM and
// HUP end it as its Exit does (LayOut.dat written, status 0, no quit question even where the
// user has it on), also when they come in its first steps, before its handlers are set; one
// it was started with ignored (nohup) stays ignored; and a save past a file-size limit fails
// and is logged instead of ending the program. No thread of it holds TERM or HUP, and the
// programs it starts, from any thread, get those signals at their default.
#include "FakeOpener.h"
#include "WaitFor.h"

#include "core/ColumnLayout.h"
#include "platform/events/ProcessSignals.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A later run's program folder and settings file: no first-run window, no splash wait, no
// network, no speech, and the quit question on.
class ProgramHome
{
public:
    explicit ProgramHome(const QByteArray &extraSettings = {})
    {
        Write(QStringLiteral("registry.reg"),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5]\r\n"
              "\"RunOnce\"=\"1\"\r\n\"Thanks\"=\"1\"\r\n\"SplashDelay\"=\"0\"\r\n\"Prompt\"=\"0\"\r\n"
              "\"ShutDown\"=\"1\"\r\n"
                  + extraSettings + "\r\n");
        // Two records of the column order: the program reads them into its table of 21, which
        // its Exit writes back whole.
        ColumnLayoutTable layout{};
        layout[0] = {QStringLiteral("Last"), 0, 2, 2};
        layout[1] = {QStringLiteral("Symbol"), 0, 0, 0};
        m_layoutSeed = EncodeColumnLayout(layout).left(2 * 12 + 4 + 6);
        Write(QStringLiteral("LayOut.dat"), m_layoutSeed);
    }

    QString File(const QString &name) const { return m_dir.filePath(name); }
    QByteArray Read(const QString &name) const
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // LayOut.dat as the program's Exit leaves it.
    QByteArray LayOutAfterExit() const { return EncodeColumnLayout(DecodeColumnLayout(m_layoutSeed)); }
    QByteArray LayOutSeed() const { return m_layoutSeed; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIX_HOME"), m_dir.path());
        env.insert(QStringLiteral("BRIX_REGISTRY"), File(QStringLiteral("registry.reg")));
        env.insert(QStringLiteral("BRIX_SITES"), QStringLiteral("127.0.0.1:9"));
        env.insert(QStringLiteral("BRIX_TTS_ENGINE"), QStringLiteral("none"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private:
    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
    QByteArray m_layoutSeed;
};

// How the program is started: every signal at its default but those named, and a file-size
// limit (bytes) when one is given.
struct StartedWith
{
    std::vector<int> ignored;
    std::vector<int> held; // blocked from its start, as its parent may hand them down
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // The windowing system, as QT_QPA_PLATFORM names it.
    QString platform = QStringLiteral("offscreen");
    // QT_IM_MODULE when given: with "ibus" Qt starts its D-Bus thread while the application
    // object is built.
    QString inputMethod{};
};

// Starts the program on the home. The child gets the signals as StartedWith says, whatever
// this process has.
void Start(QProcess &program, const ProgramHome &home, const StartedWith &with = {})
{
    program.setProgram(QStringLiteral(BRIX_PROGRAM));
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), with.platform);
    if (!with.inputMethod.isEmpty())
        environment.insert(QStringLiteral("QT_IM_MODULE"), with.inputMethod);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : with.held)
        sigaddset(&held, signal);
    const std::vector<int> ignored = with.ignored;
    const rlim_t fileSizeLimit = with.fileSizeLimit;
    program.setChildProcessModifier([held, ignored, fileSizeLimit] {
        for (const int signal : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        for (const int signal : ignored)
            std::signal(signal, SIG_IGN);
        sigprocmask(SIG_SETMASK, &held, nullptr);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start();
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
}

// A process's signals as /proc/<pid>/status tells them, one bit per signal.
struct SignalState
{
    quint64 blocked = 0; // of its main thread
    quint64 ignored = 0;
    quint64 caught = 0;

    static quint64 Bit(int signal) { return quint64(1) << (signal - 1); }
    bool Blocked(int signal) const { return blocked & Bit(signal); }
    bool Ignored(int signal) const { return ignored & Bit(signal); }
    bool Caught(int signal) const { return caught & Bit(signal); }
};

SignalState ParseSignalState(const QByteArray &status)
{
    SignalState state;
    for (const QByteArray &line : status.split('\n')) {
        const QList<QByteArray> field = line.simplified().split(' ');
        if (field.size() != 2)
            continue;
        const quint64 bits = field[1].toULongLong(nullptr, 16);
        if (field[0] == "SigBlk:")
            state.blocked = bits;
        else if (field[0] == "SigIgn:")
            state.ignored = bits;
        else if (field[0] == "SigCgt:")
            state.caught = bits;
    }
    return state;
}

SignalState SignalStateOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return ParseSignalState(status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray());
}

// Each thread's, by its name and id; a thread that ended meanwhile is left out.
QMap<QString, SignalState> ThreadSignalStates(qint64 pid)
{
    QMap<QString, SignalState> out;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (name.open(QIODevice::ReadOnly) && status.open(QIODevice::ReadOnly))
            out[QString::fromUtf8(name.readAll().trimmed()) + QLatin1Char(' ') + tid] = ParseSignalState(status.readAll());
    }
    return out;
}

const char *SignalName(int signal)
{
    return signal == SIGTERM ? "TERM" : signal == SIGHUP ? "HUP" : signal == SIGINT ? "INT" : signal == SIGXFSZ ? "XFSZ" : "?";
}

// The program is past its first steps: it holds its instance lock.
bool Running(const QProcess &program, const ProgramHome &home)
{
    return program.state() == QProcess::Running && QFile::exists(home.File(QStringLiteral("Bri510.lck")));
}

} // namespace

// Ctrl+C in the terminal that started it (INT) among them: it never ends the program halfway
// through a write.
TEST(ProgramSignals, TermHupAndIntEndTheProgramAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(SignalName(signal));
        ProgramHome home;
        QProcess program;
        Start(program, home);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Running(program, home); }, 60000));
        ::kill(pid_t(program.processId()), signal);
        // The quit question would hold the program here until the ceiling.
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(home.Read(QStringLiteral("LayOut.dat")), home.LayOutAfterExit());
        EXPECT_FALSE(QFile::exists(home.File(QStringLiteral("Bri510.lck"))));
    }
}

// A settings file past the limit: the first settings save of the start-up fails, the program
// logs it, shows its window and goes on; the file stays whole.
TEST(ProgramSignals, ASavePastAFileSizeLimitFailsInsteadOfEndingTheProgram)
{
    const rlim_t limit = 16 * 1024;
    const QByteArray filler = "\"Notes\"=\"" + QByteArray(24 * 1024, 'n') + "\"\r\n";
    ProgramHome home(filler);
    const QByteArray settings = home.Read(QStringLiteral("registry.reg"));
    ASSERT_GT(settings.size(), qsizetype(limit));
    QProcess program;
    Start(program, home, {{}, {}, limit});
    const auto logged = [&] { return home.Read(QStringLiteral("ErrorLog.txt")).contains("could not be written"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged() || program.state() != QProcess::Running; }, 60000));
    EXPECT_TRUE(logged());
    ASSERT_EQ(program.state(), QProcess::Running)
        << "ended with status " << program.exitCode() << (program.exitStatus() == QProcess::CrashExit ? " (signal)" : "");
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(home.Read(QStringLiteral("registry.reg")), settings);
}

// Started with the signal blocked and sent at once (a parent may hand its blocked signals
// down): the program's handlers take it once they are there, and it ends as its Exit does.
TEST(ProgramSignals, ASignalHeldFromTheStartQuitsAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(SignalName(signal));
        ProgramHome home;
        QProcess program;
        Start(program, home, {{}, {signal}});
        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(60000)) << "the signal waits for ever";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(home.File(QStringLiteral("Bri510.lck"))));
    }
}

// Sent while the program builds its application object, before its quit is set: the program
// holds the signal from its first step (caught then, never blocked, however the program was
// started), and ends as its Exit does once its quit is there, instead of by the signal.
// The program waits at that point for its screens (the offscreen platform's configuration
// file), read from a pipe that the test writes only once it has checked and signalled it.
TEST(ProgramSignals, ASignalInTheFirstStepsWaitsForTheHandlersAndQuitsAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(SignalName(signal));
        ProgramHome home;
        QTemporaryDir dir;
        const QByteArray screens = QFile::encodeName(dir.filePath(QStringLiteral("screens.json")));
        ASSERT_EQ(::mkfifo(screens.constData(), 0600), 0);
        QProcess program;
        Start(program, home, {{}, {}, RLIM_INFINITY, QStringLiteral("offscreen:configfile=") + QFile::decodeName(screens)});
        // The pipe opens for writing once the program has opened it for reading: from then on
        // it waits in its application object for what the test writes.
        int writer = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                writer = ::open(screens.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return writer >= 0 || program.state() != QProcess::Running;
            },
            60000));
        ASSERT_GE(writer, 0) << "the program ended before it read its screens";
        const SignalState early = SignalStateOf(program.processId());
        for (const int held : {SIGTERM, SIGHUP, SIGINT}) {
            EXPECT_TRUE(early.Caught(held)) << SignalName(held);
            EXPECT_FALSE(early.Blocked(held)) << SignalName(held);
        }
        ::kill(pid_t(program.processId()), signal);
        // A program the signal ended reads no more: the write then fails rather than ending
        // the test run by SIGPIPE.
        const QByteArray screen = R"({"screens": [{"name": "", "x": 0, "y": 0, "width": 1024, "height": 768}]})";
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &before);
        const ssize_t written = ::write(writer, screen.constData(), size_t(screen.size()));
        sigaction(SIGPIPE, &before, nullptr);
        ::close(writer);
        ASSERT_TRUE(program.waitForFinished(60000)) << "the signal waits for ever";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(written, screen.size());
        EXPECT_FALSE(QFile::exists(home.File(QStringLiteral("Bri510.lck"))));
    }
}

// Once running: TERM, HUP and INT caught and let through, but one the program was started with
// ignored (as nohup starts it with HUP, a shell's background job with INT) still ignored; SIGXFSZ caught, not ignored, so that a
// program started from it gets it at its default.
TEST(ProgramSignals, TheRunningProgramCatchesItsSignalsAndKeepsWhatItWasStartedWithIgnored)
{
    const struct
    {
        const char *startedAs;
        std::vector<int> ignored;
    } cases[] = {
        {"plainly", {}},
        {"under nohup", {SIGHUP}},
        {"with TERM and HUP ignored", {SIGTERM, SIGHUP}},
        {"as a shell's background job", {SIGINT}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startedAs);
        ProgramHome home;
        QProcess program;
        Start(program, home, {c.ignored, {}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Running(program, home); }, 60000));
        const SignalState state = SignalStateOf(program.processId());
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(SignalName(signal));
            const bool startedIgnored = std::find(c.ignored.begin(), c.ignored.end(), signal) != c.ignored.end();
            EXPECT_EQ(state.Ignored(signal), startedIgnored);
            EXPECT_EQ(state.Caught(signal), !startedIgnored);
            EXPECT_FALSE(state.Blocked(signal));
        }
        EXPECT_TRUE(state.Caught(SIGXFSZ));
        EXPECT_FALSE(state.Ignored(SIGXFSZ));
        EXPECT_FALSE(state.Blocked(SIGXFSZ));
        program.kill();
        ASSERT_TRUE(program.waitForFinished(60000));
    }
}

// Qt starts threads of its own while the application object is built (its D-Bus thread for an
// input method on the bus), after main's first line: none of them, whatever the program was
// started with, holds TERM or HUP, which would go on to every program the thread starts. A
// thread blocks every signal for an instant while it makes a thread or starts a program, so
// each is read until it is seen letting them through; one that holds them never is.
TEST(ProgramSignals, NoThreadOfTheProgramHoldsTheQuitSignals)
{
    // The input method asks the D-Bus library for the machine's id, and the library ends the
    // program where there is none (a bare root made for a build, never a booted system).
    const auto hasId = [](const char *path) { return QFileInfo(QLatin1String(path)).size() > 0; };
    if (!hasId("/etc/machine-id") && !hasId("/var/lib/dbus/machine-id"))
        GTEST_SKIP() << "this machine has no machine id, without which the D-Bus library ends any program whose "
                        "input method asks for it; the thread made while the signals are held is checked in this "
                        "process below";
    const struct
    {
        const char *startedAs;
        std::vector<int> held;
    } cases[] = {{"plainly", {}}, {"with TERM, HUP and INT blocked by its parent", {SIGTERM, SIGHUP, SIGINT}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startedAs);
        ProgramHome home;
        QProcess program;
        Start(program, home, {{}, c.held, RLIM_INFINITY, QStringLiteral("offscreen"), QStringLiteral("ibus")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Running(program, home); }, 60000));
        QStringList holding = ThreadSignalStates(program.processId()).keys();
        EXPECT_GT(holding.size(), 1) << "no thread of Qt's to look at";
        const bool letThrough = QTest::qWaitFor(
            [&] {
                const QMap<QString, SignalState> now = ThreadSignalStates(program.processId());
                holding.removeIf([&](const QString &thread) {
                    return !now.contains(thread)
                           || (!now[thread].Blocked(SIGTERM) && !now[thread].Blocked(SIGHUP)
                               && !now[thread].Blocked(SIGINT));
                });
                return holding.isEmpty();
            },
            20000);
        EXPECT_TRUE(letThrough) << "held by " << holding.join(QStringLiteral(", ")).toStdString();
        program.kill();
        ASSERT_TRUE(program.waitForFinished(60000));
    }
}

// What the program's main sets, in this process: a program it starts (here through the
// desktop's opener) gets TERM, HUP and XFSZ at their default, none of them held.
TEST(ProgramSignals, AProgramItStartsGetsTheSignalsAtTheirDefault)
{
    struct sigaction before[4] = {};
    const int handled[4] = {SIGTERM, SIGHUP, SIGINT, SIGXFSZ};
    for (int k = 0; k < 4; ++k) {
        sigaction(handled[k], nullptr, &before[k]);
        std::signal(handled[k], SIG_DFL); // as the program is started, whatever ran this test
    }
    HoldQuitSignals();
    CatchFileSizeSignal();
    ASSERT_TRUE(InstallQuitSignals([] {}));

    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("status"));
    {
        // grep's own, which it has from the opener's shell: the shell's own would show every
        // signal blocked while it waits for grep.
        FakeOpener opener(0, "grep '^Sig' /proc/self/status > '" + report.toLocal8Bit() + "'");
        ASSERT_TRUE(ShellOpen(QStringLiteral("http://host.test/")));
        WAIT_TRUE(NoOpenerAtWork());
    }
    InstallQuitSignals({});
    for (int k = 0; k < 4; ++k)
        sigaction(handled[k], &before[k], nullptr);

    QFile status(report);
    ASSERT_TRUE(status.open(QIODevice::ReadOnly)) << "the opener did not run";
    const SignalState state = ParseSignalState(status.readAll());
    for (const int signal : handled) {
        SCOPED_TRACE(SignalName(signal));
        EXPECT_FALSE(state.Ignored(signal));
        EXPECT_FALSE(state.Caught(signal));
        EXPECT_FALSE(state.Blocked(signal));
    }
}

// The same in this process: a thread made between main's first line and the quit's setting,
// as Qt makes its own inside the application object, and a program that thread starts, get
// TERM, HUP and INT unblocked, and the program gets them at their default.
TEST(ProgramSignals, AThreadMadeWhileTheyAreHeldAndWhatItStartsGetThemUnblocked)
{
    struct sigaction before[3] = {};
    const int quitSignals[3] = {SIGTERM, SIGHUP, SIGINT};
    for (int k = 0; k < 3; ++k) {
        sigaction(quitSignals[k], nullptr, &before[k]);
        std::signal(quitSignals[k], SIG_DFL);
    }
    QTemporaryDir dir;
    const QByteArray report = QFile::encodeName(dir.filePath(QStringLiteral("status")));

    HoldQuitSignals();
    std::promise<pid_t> made;
    std::promise<void> startTheProgram;
    int ended = -1;
    std::thread thread([&] {
        made.set_value(::gettid());
        startTheProgram.get_future().wait();
        // The program reports its own signals (no shell between, whose waits block them all).
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, report.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char cat[] = "cat", status[] = "/proc/self/status";
        char *arguments[] = {cat, status, nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, cat, &output, nullptr, arguments, environ) == 0)
            ::waitpid(pid, &ended, 0);
        posix_spawn_file_actions_destroy(&output);
    });
    const pid_t tid = made.get_future().get();
    const bool installed = InstallQuitSignals([] {});
    QFile threadStatus(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    const SignalState inThread =
        ParseSignalState(threadStatus.open(QIODevice::ReadOnly) ? threadStatus.readAll() : QByteArray());
    startTheProgram.set_value();
    thread.join();
    InstallQuitSignals({});
    for (int k = 0; k < 3; ++k)
        sigaction(quitSignals[k], &before[k], nullptr);

    ASSERT_TRUE(installed);
    ASSERT_EQ(ended, 0) << "the program did not run";
    QFile status(QFile::decodeName(report));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const SignalState inProgram = ParseSignalState(status.readAll());
    for (const int signal : quitSignals) {
        SCOPED_TRACE(SignalName(signal));
        EXPECT_FALSE(inThread.Blocked(signal));
        EXPECT_FALSE(inProgram.Blocked(signal));
        EXPECT_FALSE(inProgram.Caught(signal));
        EXPECT_FALSE(inProgram.Ignored(signal));
    }
}
