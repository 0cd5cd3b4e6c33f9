// Quitting while the Relax window's ripple runs, by Alt+X and by closing the main window: the
// ripple draws no frame after the quit and the program ends with status 0. Each quit runs in
// a child process (this test program, running only the child test below) with the real main
// window and its real end, so that a loop that never ends keeps only the child, which is
// then killed.
#include "MainTestSupport.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/GRP.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// The program's own end, taken before any fixture replaces it.
const std::function<void()> RealEndProgram = frmMain::EndProgram();

constexpr const char RouteVariable[] = "BRIX_RELAX_QUIT_ROUTE";

} // namespace

class RelaxQuitTest : public MainTest
{
};

// Runs only as the child of the test below: F9, Start, then the quit by the route it is given.
TEST_F(RelaxQuitTest, Child)
{
    const QByteArray route = qgetenv(RouteVariable);
    if (route.isEmpty())
        GTEST_SKIP() << "the child of QuitDuringTheRippleEndsTheProgram";
    WireMainWindow();
    frmMain::EndProgram() = RealEndProgram;
    SetSetting(QStringLiteral("ShutDown"), QStringLiteral("0")); // quit without the question
    frmMain *w = OpenMain();
    QElapsedTimer sinceQuit;
    int framesAfterQuit = 0;
    bool rippling = false;
    QTimer::singleShot(0, w, [&] {
        QTest::keyClick(w->windowHandle(), Qt::Key_F9);
        GRP *relax = ShownWindow<GRP>();
        ASSERT_NE(relax, nullptr);
        relax->Manip()->Display = [&, shown = relax->Manip()->Display](const QImage &frame) {
            framesAfterQuit += sinceQuit.isValid();
            shown(frame);
        };
        QTimer::singleShot(300, w, [&] {
            rippling = ShownWindow<GRP>() && ShownWindow<GRP>()->Manip()->IsPlay() == QLatin1String("False");
            std::printf("quitting by %s\n", route.constData());
            std::fflush(stdout);
            sinceQuit.start();
            if (route == "alt-x") {
                w->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                QTest::keyClick(w->windowHandle(), Qt::Key_X, Qt::AltModifier);
            } else {
                w->windowHandle()->close(); // the title bar, Alt+F4 through the window manager
            }
        });
        relax->StartButton()->click(); // the ripple runs here until it ends
    });
    const int code = QApplication::exec();
    const qint64 ms = sinceQuit.elapsed();
    std::printf("the program's loop ended with %d, %lld ms after the quit\n", code, static_cast<long long>(ms));
    EXPECT_TRUE(rippling);
    EXPECT_TRUE(ProgramQuitting());
    EXPECT_EQ(code, 0);
    // The ripple stops at its next yield, however slow the machine; the time is a ceiling
    // only a loop that goes on passes.
    EXPECT_LE(framesAfterQuit, 1);
    EXPECT_LT(ms, 5000);
}

TEST_F(RelaxQuitTest, QuitDuringTheRippleEndsTheProgram)
{
    for (const char *route : {"alt-x", "close"}) {
        SCOPED_TRACE(route);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(RouteVariable), QString::fromLatin1(route));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RelaxQuitTest.Child")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        QElapsedTimer sinceQuit;
        while (!sinceQuit.isValid() && child.state() != QProcess::NotRunning && child.waitForReadyRead(60000)) {
            output += child.readAll();
            if (output.contains("quitting by"))
                sinceQuit.start();
        }
        ASSERT_TRUE(sinceQuit.isValid()) << output.toStdString();
        // The loop's end is timed inside the child; here, that the process ends at all.
        const bool ended = child.waitForFinished(10000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        output += child.readAll();
        EXPECT_TRUE(ended) << "still running " << sinceQuit.elapsed() << " ms after the quit\n" << output.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
}
