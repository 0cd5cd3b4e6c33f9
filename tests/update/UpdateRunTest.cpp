// The update run: task counter, boxes without a task, single-stock mode, the
// queued feedback mail, Stop during a run and the one-run-at-a-time rule.
#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"

#include "core/SharedState.h"
#include "core/settings/OptionsState.h"
#include "platform/Hosts.h"
#include "update/DownloadState.h"
#include "update/UpdateBoxes.h"
#include "update/UpdateRun.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTaskTable.h"

namespace {

class UpdateRunTest : public UpdateTest
{
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        // The hook stands in for each task's work. It records boxes in run order and panel 7's
        // text as each task starts, which is the counter before that task is taken off.
        RunTaskHook = [this](const UpdateTaskRow& row) {
            ran.append(row.Box);
            countersSeen.append(host->panel.value(7));
            if (onTask)
                onTask(row.Box);
        };
    }
    QList<int> ran;
    QStringList countersSeen;
    std::function<void(int)> onTask;
};

TEST_F(UpdateRunTest, CountsTicksAndShowsTasksLeftOfTotal)
{
    QList<int> ticked;
    for (int box = 0; box < 30; ++box)
        ticked.append(box);
    // Boxes 0 to 29 give a total of 30. At the 19th task (index 18) the counter reads 30 - 18 =
    // 12, so "12/30". The last entry is the emptied panel, which is why "0/30" is second to last.
    TickOnly(ticked);
    RunUpdate();
    EXPECT_EQ(ran, ticked);
    EXPECT_EQ(countersSeen.value(18), QStringLiteral("12/30"));
    const QStringList history = host->panelHistory.value(7);
    EXPECT_EQ(history.first(), QStringLiteral("30/30"));
    EXPECT_EQ(history.value(history.size() - 2), QStringLiteral("0/30"));
    EXPECT_TRUE(host->Idle());
    EXPECT_EQ(host->StopFlag, -1);
    EXPECT_EQ(host->TasksTotal, 30);
    EXPECT_FALSE(UpdateRunActive());
}

TEST_F(UpdateRunTest, BoxesWithoutATaskCountButRunNothing)
{
    // Boxes 44 and 59 have no task row, yet all three count toward "3/3"; only box 1 runs. With
    // nothing ticked the counter shows "0/0" before it is emptied.
    TickOnly({44, 59, 1});
    RunUpdate();
    EXPECT_EQ(ran, QList<int>({1}));
    EXPECT_EQ(host->panelHistory.value(7), QStringList({"3/3", "2/3", ""}));

    TickOnly({});
    ran.clear();
    host->panelHistory.clear();
    RunUpdate();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(host->panelHistory.value(7), QStringList({"0/0", ""}));
    EXPECT_TRUE(host->Idle());
}

TEST_F(UpdateRunTest, MissingBoxValuesCountAsTicked)
{
    // No box has a stored value here, so every box counts as ticked. The total is therefore
    // UpdateBoxCount while only the table's rows run. An empty stored value reads as 1 and "0"
    // reads as 0.
    RunUpdate();
    EXPECT_EQ(host->TasksTotal, UpdateBoxCount);
    EXPECT_EQ(ran.size(), qsizetype(UpdateTaskTable().size()));
    Store(QStringLiteral("Update7"), QString());
    Store(QStringLiteral("Update8"), QStringLiteral("0"));
    EXPECT_EQ(StoredUpdateBox(7), 1);
    EXPECT_EQ(StoredUpdateBox(8), 0);
}

TEST_F(UpdateRunTest, ReadsTheSettingsWindowsLiveBoxesNotOnlyTheStoredOnes)
{
    TickOnly({1});
    OptionsState::Instance().SetBox(2, 1);   // ticked by another window, not stored yet
    RunUpdate();
    EXPECT_EQ(ran, QList<int>({1, 2}));
}

TEST_F(UpdateRunTest, SingleStockModeWithoutAStockAsksAndRunsNothing)
{
    TickOnly({1, 2});
    Store(QStringLiteral("Q_Message"), QStringLiteral("feedback"));
    int mails = 0;
    SendEmailHook = [&mails](auto&&...) { ++mails; return true; };
    // Single-stock mode with no current symbol is expected to show the one box and run nothing.
    // The queued mail is not sent, and the mode is reset to 0 so the next run covers the whole
    // set.
    host->SelectedStockOnly = -1;
    CurrentSymbol.clear();
    RunUpdate();
    ASSERT_EQ(boxes->Calls().size(), 1);
    EXPECT_EQ(boxes->Calls()[0].prompt, QStringLiteral("You have to select one stock."));
    EXPECT_EQ(boxes->Calls()[0].title, QStringLiteral("Select stock and try again"));
    EXPECT_EQ(boxes->Calls()[0].buttons, vbOKOnly | vbInformation);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(mails, 0);
    EXPECT_EQ(host->SelectedStockOnly, 0);
    EXPECT_TRUE(host->Idle());

    RunUpdate();   // the next run covers the whole set
    EXPECT_EQ(ran, QList<int>({1, 2}));
    EXPECT_EQ(mails, 1);
}

TEST_F(UpdateRunTest, QueuedFeedbackIsEmptiedOnlyWhenTheMailWent)
{
    struct Case { const char* message; int hook; bool called; bool emptied; const char* status; };
    // hook: -1 unset, 0 fails, 1 succeeds
    const Case cases[] = {
        {"ab", 1, false, false, nullptr},
        {"abc", 1, true, true, "Mail Sent"},
        {"abc", 0, true, false, "Mail Not Sent"},
        {"abc", -1, false, false, "Mail Not Sent"},
    };
    TickOnly({});
    Store(QStringLiteral("EmailServer"), QStringLiteral("mail.test"));
    for (const Case& c : cases) {
        Store(QStringLiteral("Q_Message"), QString::fromLatin1(c.message));
        host->panelHistory.clear();
        QStringList args;
        // The hook is reset on each pass so the previous case's lambda cannot answer this one.
        SendEmailHook = nullptr;
        if (c.hook >= 0) {
            // args is filled only if the hook is called, which is how the case's called flag is
            // checked.
            SendEmailHook = [&args, ok = c.hook == 1](const QString& server, const QString& fromName,
                                                      const QString& fromAddress, const QString& toName,
                                                      const QString& toAddress, const QString& subject,
                                                      const QString& body) {
                args = {server, fromName, fromAddress, toName, toAddress, subject, body};
                return ok;
            };
        }
        RunUpdate();
        SCOPED_TRACE(std::string(c.message) + " hook " + std::to_string(c.hook));
        EXPECT_EQ(!args.isEmpty(), c.called);
        if (c.called) {
            EXPECT_EQ(args.value(0), QStringLiteral("mail.test"));
            EXPECT_EQ(args.value(1), QStringLiteral("-"));
            EXPECT_EQ(args.value(3), QStringLiteral("Telvor"));
            EXPECT_EQ(args.value(5), QStringLiteral("Brixantello User Feedback"));
            EXPECT_EQ(args.value(6), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(ReadSettingText(QStringLiteral("Q_Message")).isEmpty(), c.emptied);
        const QStringList status = host->panelHistory.value(6);
        if (c.status) {
            EXPECT_TRUE(status.contains(QStringLiteral("Sending Email..")));
            EXPECT_TRUE(status.contains(QString::fromLatin1(c.status)));
        } else {
            EXPECT_FALSE(status.contains(QStringLiteral("Sending Email..")));
        }
        if (!c.emptied) {
            EXPECT_FALSE(status.contains(QStringLiteral("Mail Sent")));
        }
    }
}

TEST_F(UpdateRunTest, MissingMailServerAndNoAnswerKeepsTheMailQueuedAndRunsTheTasks)
{
    TickOnly({2});
    Store(QStringLiteral("Q_Message"), QStringLiteral("feedback"));
    int mails = 0;
    SendEmailHook = [&mails](auto&&...) { ++mails; return true; };
    // The error box is answered with OK and the server prompt is cancelled. The mail stays queued,
    // yet box 2's task still runs.
    boxes->QueueAnswer(vbOK);
    boxes->QueueInput(std::nullopt);
    RunUpdate();
    ASSERT_EQ(boxes->Calls().size(), 2);
    EXPECT_EQ(boxes->Calls()[0].prompt, QStringLiteral("Missing mail server"));
    EXPECT_EQ(boxes->Calls()[0].buttons, vbOKOnly | vbCritical);
    EXPECT_TRUE(boxes->Calls()[1].input);
    EXPECT_EQ(boxes->Calls()[1].title, QStringLiteral("Mail Server"));
    EXPECT_TRUE(boxes->Calls()[1].prompt.startsWith(QStringLiteral("Please enter your mail server address.\r\nEx.: \"")));
    EXPECT_EQ(mails, 0);
    EXPECT_EQ(ReadSettingText(QStringLiteral("Q_Message")), QStringLiteral("feedback"));
    EXPECT_TRUE(host->panelHistory.value(6).contains(QStringLiteral("No Email Server")));
    EXPECT_EQ(ran, QList<int>({2}));
}

TEST_F(UpdateRunTest, StopMidRunIdlesAtOnceAndNoSecondRunStartsUntilTheFirstReturned)
{
    TickOnly({5, 6, 19});
    QStringList buttonAfterStop;
    // At box 5, the first click stops the run and must flip the button to "Update"/B1 at once. The
    // second click comes while RunUpdate is still on the stack and must start nothing: ran lists
    // each ticked box exactly once.
    onTask = [&](int box) {
        if (box != 5)
            return;
        host->ClickSideButton(0);   // reads "Stop": stops the run
        buttonAfterStop = {host->buttonCaption.value(0), host->buttonPicture.value(0)};
        EXPECT_EQ(host->StopFlag, -1);
        host->ClickSideButton(0);   // reads "Update" again: a new run is refused meanwhile
    };
    RunUpdate();
    EXPECT_EQ(buttonAfterStop, QStringList({"Update", "B1"}));
    EXPECT_EQ(ran, QList<int>({5, 6, 19}));
    EXPECT_TRUE(host->Idle());
    EXPECT_FALSE(UpdateRunActive());

    onTask = nullptr;
    ran.clear();
    RunUpdate();   // once returned, a run starts normally
    EXPECT_EQ(ran, QList<int>({5, 6, 19}));
}

TEST_F(UpdateRunTest, BusyStateDuringTheRunAndFailureEndsIt)
{
    TickOnly({1, 2});
    // Box 1 throws, so box 2 never runs. The window must still return to idle with "Update" in the
    // tray, and single-stock mode is reset even though a symbol is set.
    onTask = [this](int box) {
        EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Stop"));
        EXPECT_EQ(host->trayCaption.value(0), QStringLiteral("Stop"));
        EXPECT_EQ(host->buttonPicture.value(0), QStringLiteral("B4"));
        EXPECT_FALSE(host->panelEnabled.value(1));
        EXPECT_FALSE(host->buttonEnabled.value(4));
        EXPECT_EQ(host->StopFlag, 0);
        if (box == 1)
            throw std::runtime_error("task failed");
    };
    host->SelectedStockOnly = -1;
    CurrentSymbol = QStringLiteral("ABC");
    RunUpdate();
    EXPECT_EQ(ran, QList<int>({1}));
    EXPECT_TRUE(host->Idle());
    EXPECT_EQ(host->trayCaption.value(0), QStringLiteral("Update"));
    EXPECT_EQ(host->SelectedStockOnly, 0);
}

TEST_F(UpdateRunTest, StopUpdateWithoutARunOrWindowReturns)
{
    StopUpdate();
    EXPECT_TRUE(host->Idle());
    // With no window, StopUpdate and RunUpdate must both return without touching one. The host is
    // restored afterwards for the fixture's tear-down.
    SetHost(nullptr);
    StopUpdate();
    RunUpdate();
    SetHost(host.get());
}

TEST(UpdateTaskTableTest, MarketMoversRowsInBoxOrder)
{
    struct Case { int box; int report; int exchange; const char* code; const char* title; };
    const Case cases[] = {{20, 1, 2, "PG_Q", "Price-Gain (NASDAQ)"},
                          {21, 1, 1, "PG_N", "Price-Gain (NYSE)"},
                          {22, 1, 3, "PG_A", "Price-Gain (AMEX)"},
                          {34, 5, 3, "52-WPH_A", "52-Week Price Highs (AMEX)"},
                          {42, 8, 1, "LMM_N", "Largest Money Movers (NYSE)"}};
    for (const Case& c : cases) {
        const UpdateTaskRow* row = FindUpdateTask(c.box);
        ASSERT_NE(row, nullptr) << c.box;
        EXPECT_EQ(row->Number, c.report);
        EXPECT_EQ(row->Exchange, c.exchange);
        EXPECT_STREQ(row->Code, c.code);
        EXPECT_STREQ(row->Title, c.title);
    }
    for (int box : {44, 45, 46, 47, 48, 49, 59})
        EXPECT_EQ(FindUpdateTask(box), nullptr) << box;
    EXPECT_STREQ(FindUpdateTask(61)->Code, "F_Conv");
    EXPECT_STREQ(FindUpdateTask(82)->Code, "F_Vanguard");
    EXPECT_EQ(FindUpdateTask(87)->Number, 4);
    int previous = -1;
    for (const UpdateTaskRow& row : UpdateTaskTable()) {
        EXPECT_GT(row.Box, previous);
        previous = row.Box;
    }
    EXPECT_EQ(UpdateTaskTable().size(), 81u);
}

} // namespace

namespace {

// A timed update left alone must end by itself: refused connections are logged and shown
// in the status bar, never in a box that waits for OK.
TEST_F(UpdateRunTest, RefusedConnectionsEndTheRunByItselfWithoutABox)
{
    // The real tasks run here. Pointing every site at a port with no listener makes each of boxes
    // 83 to 85 fail in SocketGet, which gives three log entries and the count of 3 in the status.
    RunTaskHook = nullptr;
    qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(UnusedLoopbackPort()));
    ReloadHostOverride();
    TickOnly({83, 84, 85});
    RunUpdate();
    EXPECT_TRUE(boxes->Calls().isEmpty());
    EXPECT_EQ(host->buttonCaption.value(0), QStringLiteral("Update"));
    EXPECT_FALSE(UpdateRunActive());
    EXPECT_EQ(host->panel.value(6), QStringLiteral("3 pages could not be fetched (see ErrorLog.txt)"));
    EXPECT_EQ(FileBytes(TempFile(QStringLiteral("ErrorLog.txt"))).count("Where: SocketGet"), 3);
}

} // namespace
