// The live values of the settings window, read and changed without any window.
#include "settings_Fixture.h"

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "platform/MsgBox.h"

#include <QFile>

using SettingsState = SettingsFixture;

// A first read of any box loads every value, ticks all boxes and writes defaults for six settings
// only. The AutoUpdate of 0 turns the timer hook off once, and the voice hook gets index 0.
TEST_F(SettingsState, FirstLoadTicksEverythingAndStoresTheDefaults)
{
    OptionsState& s = OptionsState::Instance();
    // The update run reads a box: that alone loads the values, and no window appears.
    EXPECT_EQ(s.Box(87), 1);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    for (int i = 0; i < OptionsBoxCount; ++i)
        EXPECT_EQ(s.Box(i), 1) << i;
    EXPECT_EQ(s.Prompt(), 1);
    EXPECT_EQ(s.Fractions, 1);
    EXPECT_EQ(s.Volume, 1);
    EXPECT_EQ(s.ShutDown(), 1);
    EXPECT_EQ(s.SplashDelay, "5");
    EXPECT_EQ(s.SaverDelay, "12");
    EXPECT_EQ(s.IntervalIndex(), 0);
    EXPECT_EQ(s.VoiceIndex(), 0);
    // -1 means no skin is selected after a first load.
    EXPECT_EQ(s.SkinIndex(), -1);
    EXPECT_EQ(s.CurrentPage, 0);
    const QList<QPair<QString, QString>> stored = {{"SplashDelay", "5"}, {"SaverDelay", "12"}, {"Prompt", "1"},
                                                   {"ShutDown", "1"},    {"AutoUpdate", "0"},  {"VoiceMode", "0"}};
    for (const auto& [name, value] : stored)
        EXPECT_EQ(Stored(name), value) << name.toStdString();
    // These values and the boxes stay unwritten until StoreAll.
    for (const char* name : {"Update0", "Fractions", "Volume", "PicBar", "FrmNav"})
        EXPECT_FALSE(IsStored(QString::fromLatin1(name))) << name;
    EXPECT_EQ(timerCalls, QList<bool>{false});
    EXPECT_EQ(voiceCalls, QList<int>{0});
    EXPECT_EQ(UpdateInterval, 0);
}

TEST_F(SettingsState, StoredValuesLoad)
{
    // An empty stored box value reads as ticked, as box 5 shows below.
    Store("Update3", "0");
    Store("Update4", "1");
    Store("Update5", "");
    Store("Prompt", "0");
    Store("ShutDown", "0");
    Store("AutoUpdate", "90");
    Store("VoiceMode", "11");
    Store("FrmNav", "3");
    Store("EmailServer", "mail.isp.example");
    OptionsState& s = OptionsState::Instance();
    EXPECT_EQ(s.Box(3), 0);
    EXPECT_EQ(s.Box(4), 1);
    EXPECT_EQ(s.Box(5), 1);
    EXPECT_EQ(s.Prompt(), 0);
    EXPECT_EQ(s.ShutDown(), 0);
    EXPECT_EQ(Stored("Prompt"), "0");
    // The stored 90 matches interval choice 8; it also becomes UpdateInterval and turns the timer
    // hook on once.
    EXPECT_EQ(s.IntervalIndex(), 8);
    EXPECT_EQ(UpdateInterval, 90);
    EXPECT_EQ(timerCalls, QList<bool>{true});
    EXPECT_EQ(s.VoiceIndex(), 11);
    EXPECT_EQ(s.CurrentPage, 3);
    EXPECT_EQ(s.EmailServer, "mail.isp.example");
}

TEST_F(SettingsState, UnknownIntervalSelectsNothingAndChangesNothing)
{
    // 7 is no interval choice, so the index is -1; the interval set just before, the timer and the
    // stored text are all left alone.
    Store("AutoUpdate", "7");
    UpdateInterval = 33;
    EXPECT_EQ(OptionsState::Instance().IntervalIndex(), -1);
    EXPECT_EQ(UpdateInterval, 33);
    EXPECT_TRUE(timerCalls.isEmpty());
    EXPECT_EQ(Stored("AutoUpdate"), "7");
}

TEST_F(SettingsState, FaultyStoredValueEndsTheLoadAndIsLogged)
{
    Store("PicBar", "15");
    OptionsState& s = OptionsState::Instance();
    // Box 0 still reads 1, so the values read before PicBar are kept.
    EXPECT_EQ(s.Box(0), 1);
    EXPECT_EQ(s.VoiceIndex(), -1);   // the steps after the fault did not run
    EXPECT_TRUE(ReadFileText(ErrorLogPath()).contains("Where: Option_Form_Load"));
}

TEST_F(SettingsState, CheckSelectionNeedsOneTickedBoxDisabledOnesCount)
{
    OptionsState& s = OptionsState::Instance();
    for (int b : {1, 3, 6})
        s.ApplySelectButton(b);   // clears pages 1, 0 and 3
    s.ApplySelectButton(4);       // clears page 2, box 59 too
    {
        MsgBoxScript script;
        EXPECT_FALSE(s.CheckSelection());
        ASSERT_EQ(script.Calls().size(), 1);
        EXPECT_EQ(script.Calls()[0].prompt, "You have to select at least one option");
        EXPECT_EQ(s.Box(0), 1);
    }
    // With box 0 cleared and only box 59 ticked (button 4 cleared it with page 2), that one box is
    // enough for the check to pass without any message box.
    s.SetBox(0, 0);
    s.SetBox(59, 1);
    MsgBoxScript script;
    EXPECT_TRUE(s.CheckSelection());
    EXPECT_TRUE(script.Calls().isEmpty());
}

TEST_F(SettingsState, SelectButtonsAndExchangeToggles)
{
    OptionsState& s = OptionsState::Instance();
    // Sums the 0 or 1 values of the boxes in an inclusive range.
    auto ticked = [&s](int from, int to) {
        int sum = 0;
        for (int i = from; i <= to; ++i)
            sum += s.Box(i);
        return sum;
    };
    s.ApplySelectButton(3);
    EXPECT_EQ(ticked(15, 49), 0);
    // Button 3 clears boxes 15 to 49 and leaves 0 to 14, so 15 are ticked.
    EXPECT_EQ(ticked(0, 14), 15);
    s.ApplySelectButton(2);
    EXPECT_EQ(ticked(44, 49), 6);   // the disabled rows too
    s.ApplySelectButton(4);
    EXPECT_EQ(ticked(50, 60) + ticked(83, 87), 0);
    // Button 4 clears 50 to 60 and 83 to 87; the 22 boxes from 61 to 82 keep their ticks.
    EXPECT_EQ(ticked(61, 82), 22);
    s.ApplySelectButton(5);
    EXPECT_EQ(s.Box(59), 1);

    s.ApplySelectButton(3);
    s.ToggleExchange(2);   // NASDAQ ticks its column
    // Exchange 2's column is every third box from 20 to 47 (20, 23, ... 47), ten boxes, which is
    // the whole count for 15 to 49.
    for (int i = 20; i <= 47; i += 3)
        EXPECT_EQ(s.Box(i), 1) << i;
    EXPECT_EQ(ticked(15, 49), 10);
    s.ToggleExchange(1);   // the shared toggle now clears NYSE (already clear)
    EXPECT_EQ(ticked(15, 49), 10);
    s.ToggleExchange(2);   // and ticks NASDAQ again
    EXPECT_EQ(ticked(15, 49), 10);
    s.ToggleExchange(2);   // then clears it
    EXPECT_EQ(ticked(15, 49), 0);
}

// A settings file that cannot be written takes none of the values: OK says so once, and
// the error log lists each value.
TEST_F(SettingsState, OptionsTheSettingsFileDoesNotTakeAreToldOnce)
{
    OptionsState& s = OptionsState::Instance();
    // Loading first reads the values from the sandbox's settings file, before the store is
    // reopened on a path it cannot write.
    s.EnsureLoaded();
    // A plain file named blocker, so the settings path below needs a folder where a file stands.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryStore::Instance().Open(dir.filePath(QStringLiteral("blocker/registry.reg"))); // a file for a folder
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    s.EmailServer = QStringLiteral("mail.isp.example");
    MsgBoxScript boxes;
    // StoreAll still answers true: the refused value is reported in one box, not by the result.
    ASSERT_TRUE(s.StoreAll());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains("Not saved, so kept as before: \"Email server address\"."))
        << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(boxes.Calls()[0].title, "Settings not saved");
    EXPECT_TRUE(ReadFileText(ErrorLogPath()).contains("could not be written: HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\\EmailServer"));
}

TEST_F(SettingsState, ChangesStayUntilUnloadedAndOnlyStoreAllWritesBoxes)
{
    OptionsState& s = OptionsState::Instance();
    s.SetBox(19, 0);   // the adviser window's tip box
    EXPECT_EQ(s.Box(19), 0);
    EXPECT_FALSE(IsStored("Update19"));
    // Unload drops unsaved changes, so box 19 reads its default of 1 again.
    s.Unload();
    EXPECT_EQ(s.Box(19), 1);
    s.SetBox(19, 0);
    s.CurrentPage = 3;
    // StoreAll writes unchanged boxes too, as Update18 shows, along with the page and Fractions,
    // and sets FractionsFlag to 1.
    ASSERT_TRUE(s.StoreAll());
    EXPECT_EQ(Stored("Update19"), "0");
    EXPECT_EQ(Stored("Update18"), "1");
    EXPECT_EQ(Stored("FrmNav"), "3");
    EXPECT_EQ(Stored("Fractions"), "1");
    EXPECT_TRUE(FractionsFlag == 1);
}
