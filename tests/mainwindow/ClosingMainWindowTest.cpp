// The main window released while a handler still runs is retired at once: the timers it
// keeps as members (the strip's walk, the one-minute update timer) stop with it, not only
// once it is freed.
#include "MainTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "mainwindow/frmMain.h"
#include "update/AutoUpdateTimer.h"

#include <QPointer>

namespace {

class ClosingMainWindowTest : public MainTest {};

TEST_F(ClosingMainWindowTest, ItsOwnTimersStopWithIt)
{
    QPointer<frmMain> main = OpenMain();
    auto *autoUpdate = main->findChild<AutoUpdateTimer *>();
    ASSERT_NE(autoUpdate, nullptr);
    main->EnableAutoUpdate(true);
    main->StartStripScroll(false);
    ASSERT_TRUE(main->StripTimerActive());
    ASSERT_TRUE(autoUpdate->Timer1.isActive());
    bool stripStopped = false, minuteStopped = false;
    RunAsHandler([&] {
        QMetaObject::invokeMethod(main, [&] { main->deleteLater(); }, Qt::QueuedConnection);
        WAIT_TRUE(!main->isEnabled());
        ASSERT_FALSE(main.isNull()) << "held until the handler returns";
        stripStopped = !main->StripTimerActive();
        minuteStopped = !autoUpdate->Timer1.isActive();
    });
    EXPECT_TRUE(stripStopped);
    EXPECT_TRUE(minuteStopped);
    WAIT_TRUE(main.isNull());
}

} // namespace
