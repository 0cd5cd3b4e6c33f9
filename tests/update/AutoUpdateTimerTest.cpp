// The one-minute timer: counting towards the interval, counting down during a
// run, starting a run through the Update button and the caption it shows.
#include "UpdateTestSupport.h"
#include "UserInput.h"

#include "core/Connection.h"
#include "core/SharedState.h"
#include "update/AutoUpdateTimer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

class AutoUpdateTimerTest : public UpdateTest
{
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        timer.Timer1.stop();
        host->onClick = [this] { ++runs; };
    }
    void TearDown() override
    {
        SetDialUpProbe(nullptr);
        UpdateTest::TearDown();
    }
    QString Remain(int interval, int left) const
    {
        return AutoUpdateTimer::CaptionText(host->BaseCaption, interval, left);
    }
    AutoUpdateTimer timer;
    int runs = 0;
};

TEST_F(AutoUpdateTimerTest, CaptionTextIsExact)
{
    EXPECT_EQ(AutoUpdateTimer::CaptionText(QStringLiteral("Brixantello 5.1"), 30, 7),
              QStringLiteral("Brixantello 5.1   Update Every: 30 Mintues,  Remain: 7 Mintues."));
}

TEST_F(AutoUpdateTimerTest, CountsToTheIntervalThenStartsARun)
{
    UpdateInterval = 5;
    QStringList captions;
    for (int tick = 1; tick <= 5; ++tick) {
        timer.Tick();
        captions.append(host->caption);
    }
    EXPECT_EQ(captions, QStringList({Remain(5, 4), Remain(5, 3), Remain(5, 2), Remain(5, 1), Remain(5, 5)}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host->MinuteCount, 0);
}

TEST_F(AutoUpdateTimerTest, ManualIntervalLeavesEverythingAlone)
{
    UpdateInterval = 0;
    for (int tick = 0; tick < 3; ++tick)
        timer.Tick();
    EXPECT_EQ(host->caption, host->BaseCaption);
    EXPECT_TRUE(host->captionHistory.isEmpty());
    EXPECT_EQ(runs, 0);
}

TEST_F(AutoUpdateTimerTest, BusyRunCountsDownWithoutTouchingTheCaption)
{
    UpdateInterval = 10;
    host->MinuteCount = 2;
    host->buttonCaption[0] = QStringLiteral("Stop");
    QList<short> counts;
    for (int tick = 0; tick < 3; ++tick) {
        timer.Tick();
        counts.append(host->MinuteCount);
    }
    EXPECT_EQ(counts, QList<short>({1, 0, 0}));
    EXPECT_TRUE(host->captionHistory.isEmpty());
}

TEST_F(AutoUpdateTimerTest, LoweredIntervalStartsAtTheNextTick)
{
    UpdateInterval = 5;
    host->MinuteCount = 12;
    timer.Tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host->caption, Remain(5, 5));
}

TEST_F(AutoUpdateTimerTest, RefusedConnectionSkipsTheRunAndTheCaption)
{
    UpdateInterval = 2;
    Store(QStringLiteral("Prompt"), QStringLiteral("1"));
    SetDialUpProbe([] { return std::optional<int>(0); });
    boxes->QueueAnswer(vbNo);
    host->MinuteCount = 1;
    timer.Tick();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(host->MinuteCount, 0);
    EXPECT_TRUE(host->captionHistory.isEmpty());
    boxes->QueueAnswer(vbNo);
    timer.Tick();
    EXPECT_EQ(host->caption, Remain(2, 1));
}

// The minute comes while a box is open: the run does not start inside the box, which would
// keep the box from returning (and its window disabled) until the run ends. The box answered
// with Enter, its window is enabled at once, and the run starts once the handler that asked
// has returned.
TEST_F(AutoUpdateTimerTest, ARunDueUnderAnOpenBoxStartsAfterTheBoxIsAnswered)
{
    boxes.reset(); // a real box
    UpdateInterval = 1;
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    SetMsgBoxParent(&owner);
    bool runInsideBox = false;
    host->onClick = [&] {
        ++runs;
        runInsideBox = QApplication::activeModalWidget() != nullptr;
        // A run takes its time and yields all the while; this one until no box is open.
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000);
    };
    timer.Timer1.setSingleShot(true);
    timer.Timer1.setInterval(20);
    QTimer answer; // Enter on the box once the minute has come
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && !timer.Timer1.isActive()) {
            answer.stop();
            PostKey(box, Qt::Key_Return);
        }
    });
    int runsWhenAnswered = -1;
    bool ownerEnabledWhenAnswered = false;
    RunAsHandler([&] {
        timer.Timer1.start();
        answer.start();
        EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), vbOKOnly), vbOK);
        runsWhenAnswered = runs;
        ownerEnabledWhenAnswered = owner.isEnabled();
    });
    EXPECT_EQ(runsWhenAnswered, 0);
    EXPECT_TRUE(ownerEnabledWhenAnswered);
    WAIT_EQ(runs, 1);
    EXPECT_FALSE(runInsideBox);
    EXPECT_EQ(host->caption, Remain(1, 1));
    SetMsgBoxParent(nullptr);
}

} // namespace
