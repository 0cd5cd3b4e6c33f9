// TERM or HUP while the program is inside a box or a yield: the quit happens as the program's
// own quit does (every box and wait ends, the application's loop returns 0), through Exit
// and without its question, so LayOut.dat is written. The signal is raised in this process,
// on the program's own handlers.
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/ColumnLayout.h"
#include "core/settings/OptionsState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"
#include "platform/events/ProcessSignals.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "update/DownloadState.h"
#include "update/LoopbackHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

// The program's own end, taken before any fixture replaces it.
const std::function<void()> RealEndProgram = frmMain::EndProgram();

class QuitSignalInsideTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        ResetProgramQuitting();
        frmMain::EndProgram() = RealEndProgram;
        ASSERT_TRUE(InstallQuitSignals(QuitAsExit));
        SetSetting(QStringLiteral("Prompt"), QStringLiteral("0"));
        SetSetting(QStringLiteral("ShutDown"), QStringLiteral("1")); // Alt+X asks
        ASSERT_TRUE(CreateCacheFolders());
        for (int box = 0; box < 88; ++box)
            SetSetting(QStringLiteral("Update%1").arg(box), box == 50 ? QStringLiteral("1") : QStringLiteral("0"));
        // Two records of the column order; Exit writes the table of 21 back.
        ColumnLayoutTable layout{};
        layout[0] = {QStringLiteral("Last"), 0, 2, 2};
        WriteHome(QStringLiteral("LayOut.dat"), EncodeColumnLayout(layout).left(16));
    }
    void TearDown() override
    {
        InstallQuitSignals({}); // the signals' defaults again
        delete MainWindowIfLoaded();
        OptionsState::Instance().Unload();
        ResetProgramQuitting();
        ResetDownloadState();
        qunsetenv("BRIX_SITES");
        ReloadHostOverride();
        MainTest::TearDown();
    }
};

} // namespace

TEST_F(QuitSignalInsideTest, ASignalInsideABoxOrAYieldQuitsAsExitDoes)
{
    const struct
    {
        const char *inside;
        int signal;
        int key;                           // what the user pressed before the signal came
        std::function<bool()> reached;     // the program is inside the box or the yield
    } cases[] = {
        {"the quit question's box", SIGTERM, Qt::Key_X,
         [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }},
        {"the update run's wait for a page", SIGHUP, Qt::Key_U, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inside);
        // Takes each request and never answers it.
        LoopbackHttpServer server;
        server.SetDefault({"200 OK", QByteArray(), CannedReply::StallBeforeReply});
        qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
        ReloadHostOverride();
        ResetProgramQuitting();
        OptionsState::Instance().Unload();
        frmMain *main = OpenMain();
        main->FG()->setFocus();
        const auto reached = c.reached ? c.reached : std::function<bool()>([&server] { return !server.RequestedPaths().isEmpty(); });
        const int signal = c.signal;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!reached())
                return;
            poll.stop();
            std::raise(signal);
        });
        poll.start(10);
        QTimer::singleShot(0, main, [main, &c] { QTest::keyClick(main->FG(), Qt::Key(c.key), Qt::AltModifier); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(30000);
        const int code = QApplication::exec();
        watchdog.stop();
        poll.stop();

        EXPECT_EQ(code, 0);
        EXPECT_TRUE(ProgramQuitting());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QFile layout(HomeFile(QStringLiteral("LayOut.dat")));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
        EXPECT_EQ(layout.readAll(), EncodeColumnLayout(ColumnLayout));
        delete main;
    }
}
