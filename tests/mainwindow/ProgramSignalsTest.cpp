// The built program from outside, the way a session ends it or a limit meets it: TERM and
// HUP end it as its Exit does (LayOut.dat written, status 0, no quit question even where the
// user has it on), and a save past a file-size limit fails and is logged instead of ending
// the program.
#include "core/ColumnLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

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

// Starts the program on the home; with a file-size limit (bytes) when one is given. The child
// gets the signals' defaults, whatever this process has.
void Start(QProcess &program, const ProgramHome &home, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    program.setProgram(QStringLiteral(BRIX_PROGRAM));
    program.setProcessEnvironment(home.Environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setChildProcessModifier([fileSizeLimit] {
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start();
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
}

// The program is past its first steps: it holds its instance lock.
bool Running(const QProcess &program, const ProgramHome &home)
{
    return program.state() == QProcess::Running && QFile::exists(home.File(QStringLiteral("Bri510.lck")));
}

} // namespace

TEST(ProgramSignals, TermAndHupEndTheProgramAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "TERM" : "HUP");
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
    Start(program, home, limit);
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
