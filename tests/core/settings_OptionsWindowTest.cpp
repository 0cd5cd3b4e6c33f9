// The settings window driven offscreen: what each control stores, and when.
#include "SettingsWriteFault.h"
#include "settings_Fixture.h"

#include "InsideTheRollUp.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "core/settings/LinkLabel.h"
#include "core/ui/Skins.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using SettingsWindow = SettingsFixture;

namespace {
// Setting the index alone does not emit activated, which Qt emits only for a user's choice, so it
// is emitted by hand to run the window's handler as if the user had picked the item.
void Pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}
// Selecting all first makes the typed text replace the field's content rather than add to it.
// Focus in the field means a later move of focus elsewhere is a real focus change the window can
// check.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
} // namespace

// Each row changes one control and names the key it writes and the value expected. It says whether
// the key is written as soon as the control changes or only at OK, and how a newly opened window
// must show it.
TEST_F(SettingsWindow, ControlsStoreAtOnceOrOnOkAndReloadTheirValues)
{
    struct Row
    {
        const char* name;
        std::function<void(Options*)> change;
        QString key;
        QString value;
        // True: the key holds the new value before OK. False: it still holds what it held before
        // the change until OK is pressed.
        bool atOnce;
        // Checked on a second window built after OK, so it proves the value was read back from the
        // store and not kept in the old widgets.
        std::function<bool(Options*)> reloaded;
    };
    // Clicks on boxes that start ticked store "0". Combo rows store what the item stands for:
    // index 8 of the interval list shows "1.5   Hour" and stores 90, while skin index 9 stores 9.
    const QList<Row> rows = {
        {"Prompt", [](Options* w) { w->chkPrompt->click(); }, "Prompt", "0", true,
         [](Options* w) { return !w->chkPrompt->isChecked(); }},
        {"ShutDown", [](Options* w) { w->chkShutDown->click(); }, "ShutDown", "0", true,
         [](Options* w) { return !w->chkShutDown->isChecked(); }},
        {"Skin", [](Options* w) { Pick(w->cobStyle, 9); }, "PicBar", "9", true,
         [](Options* w) { return w->cobStyle->currentText() == "Green Plastic"; }},
        {"Interval", [](Options* w) { Pick(w->cobSqd, 8); }, "AutoUpdate", "90", true,
         [](Options* w) { return w->cobSqd->currentText() == "1.5   Hour"; }},
        {"Voice", [](Options* w) { Pick(w->cobVoice, 4); }, "VoiceMode", "4", true,
         [](Options* w) { return w->cobVoice->currentText() == "Tarnu"; }},
        {"Fractions", [](Options* w) { w->ChkNumeric[0]->click(); }, "Fractions", "0", false,
         [](Options* w) { return !w->ChkNumeric[0]->isChecked(); }},
        {"Volume", [](Options* w) { w->ChkNumeric[1]->click(); }, "Volume", "0", false,
         [](Options* w) { return !w->ChkNumeric[1]->isChecked(); }},
        {"Splash", [](Options* w) { Type(w->Text1, "2.5"); }, "SplashDelay", "2.5", false,
         [](Options* w) { return w->Text1->text() == "2.5"; }},
        {"Saver", [](Options* w) { Type(w->Text2, "60"); }, "SaverDelay", "60", false,
         [](Options* w) { return w->Text2->text() == "60"; }},
        {"News", [](Options* w) { Type(w->txtNewsServ, "news.isp.example"); }, "NewsServer", "news.isp.example", false,
         [](Options* w) { return w->txtNewsServ->text() == "news.isp.example"; }},
        {"Mail", [](Options* w) { Type(w->txtEmailServ, "mail.isp.example"); }, "EmailServer", "mail.isp.example", false,
         [](Options* w) { return w->txtEmailServ->text() == "mail.isp.example"; }},
        {"Address", [](Options* w) { Type(w->txtEmailAddress, "me@isp.example"); }, "Email", "me@isp.example", false,
         [](Options* w) { return w->txtEmailAddress->text() == "me@isp.example"; }},
        {"Box", [](Options* w) { w->chkUpdate[7]->click(); }, "Update7", "0", false,
         [](Options* w) { return !w->chkUpdate[7]->isChecked(); }},
        {"Page", [](Options* w) { w->lblNav_Click(3); }, "FrmNav", "3", false,
         [](Options* w) { return w->frm[3]->isVisible() && !w->frm[0]->isVisible(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Options* w = OptionsWindow();
        w->show();
        // Read before the change so rows stored only at OK can be checked as untouched in between.
        const QString before = Stored(row.key);
        row.change(w);
        w->cmd_OK->setFocus();   // leaving a delay field checks it
        EXPECT_EQ(Stored(row.key), row.atOnce ? row.value : before);
        w->cmd_OK->click();
        EXPECT_EQ(Stored(row.key), row.value);
        // OK unloads the shared state, so the next OptionsWindow() builds a new window that loads
        // from the store.
        EXPECT_FALSE(OptionsState::Instance().Loaded());
        // Runs pending deferred deletions so the closed window is really gone before the next one
        // is built.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Options* again = OptionsWindow();
        EXPECT_NE(again, nullptr);
        again->show();
        EXPECT_TRUE(row.reloaded(again));
        again->cmd_cancel->click();
        // Clears the cancelled window too, so each row starts with no window left over.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// OK with a settings file that cannot be written (its folder is a file, which stops root
// too): the box, read under the normal pointer, says the options keep their earlier values,
// and so they do: read back, after a later save that succeeds and a restart, and in the
// window opened again.
TEST_F(SettingsWindow, OkTheSettingsFileRefusesKeepsTheEarlierValuesAsTheBoxSays)
{
    // A store of its own under the test folder, so the fault below can block exactly this file.
    const QString settings = dir.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    // The key must exist before Store can put a value under it.
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store("EmailServer", "old.isp.example");
    Options* w = OptionsWindow();
    w->show();

    QString told;
    std::optional<Qt::CursorShape> pointer;
    QTimer boxWatch;  // answers the real box as soon as it is up
    // Polling every 10 ms catches the box while it runs its own event loop. It records "title:
    // text" and the pointer shape shown at that moment, then closes the box so OK can return.
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        told = box->windowTitle() + ": " + box->text();
        const QCursor* over = QGuiApplication::overrideCursor();
        // With no override cursor set, the plain arrow is what shows.
        pointer = over ? over->shape() : Qt::ArrowCursor;
        box->close();
    });
    boxWatch.start(10);
    {
        // Writes fail only inside this block; leaving it makes the file writable again for the
        // checks after.
        SettingsWriteFault fault(settings);
        // If the fault could not be set up, the test stops here rather than passing with a
        // writable file.
        ASSERT_TRUE(fault.Blocks());
        Type(w->txtEmailServ, "new.isp.example");
        // Box 7 starts ticked (see the checks below), so this click clears it.
        w->chkUpdate[7]->click();
        w->cmd_OK->setFocus();
        w->cmd_OK->click();
    }
    boxWatch.stop();
    EXPECT_TRUE(told.startsWith("Settings not saved: ")) << told.toStdString();
    // Both changed options are named, each in quotes, in one sentence.
    EXPECT_TRUE(told.contains("Not saved, so kept as before: \"Insider Trades\", \"Email server address\"."))
        << told.toStdString();
    // No busy pointer is left over the box while it waits for the user, and none remains once it
    // is gone.
    EXPECT_EQ(pointer, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The shared state still holds box 7 ticked, matching what the file kept.
    EXPECT_EQ(OptionsState::Instance().Box(7), 1);
    EXPECT_EQ(Stored("EmailServer"), "old.isp.example");
    // A later save that succeeds, then a reload from disk, shows the refused values were not held
    // back and written afterwards.
    Store("LastGroup", "2");
    RegistryStore::Instance().Reload();
    EXPECT_EQ(Stored("EmailServer"), "old.isp.example");
    // Update7 was never written, so the earlier tick comes from the default and not from the file.
    EXPECT_FALSE(IsStored("Update7"));
    Options* again = OptionsWindow();
    again->show();
    EXPECT_EQ(again->txtEmailServ->text(), "old.isp.example");
    EXPECT_TRUE(again->chkUpdate[7]->isChecked());
    again->cmd_cancel->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A choice stored at once that the settings file refuses: the control shows the stored value
// again, the box says so once, and the program goes on with what the file holds (the update
// interval and its timer, the skin, the speech engine's voice). The same change with the
// file writable again is taken, so each row changes something.
TEST_F(SettingsWindow, AChoiceTheFileRefusesShowsTheStoredValueAgainAndIsNotActedOn)
{
    struct Row
    {
        const char* name;
        QString key;
        std::function<void(Options*)> change;
        // Gives each control's state as text so that boxes and lists compare the same way.
        std::function<QString(Options*)> shown;
    };
    auto ticked = [](const QCheckBox* box) { return box->isChecked() ? QString("ticked") : QString("clear"); };
    // Two interval rows, index 1 and index 8, try a change to either side of the stored interval.
    const QList<Row> rows = {
        {"Prompt", "Prompt", [](Options* w) { w->chkPrompt->click(); }, [&](Options* w) { return ticked(w->chkPrompt); }},
        {"ShutDown", "ShutDown", [](Options* w) { w->chkShutDown->click(); },
         [&](Options* w) { return ticked(w->chkShutDown); }},
        {"Skin", "PicBar", [](Options* w) { Pick(w->cobStyle, 9); }, [](Options* w) { return w->cobStyle->currentText(); }},
        {"FiveMinutes", "AutoUpdate", [](Options* w) { Pick(w->cobSqd, 1); },
         [](Options* w) { return w->cobSqd->currentText(); }},
        {"HourAndAHalf", "AutoUpdate", [](Options* w) { Pick(w->cobSqd, 8); },
         [](Options* w) { return w->cobSqd->currentText(); }},
        {"Voice", "VoiceMode", [](Options* w) { Pick(w->cobVoice, 4); },
         [](Options* w) { return w->cobVoice->currentText(); }},
    };
    const QString settings = dir.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    // The skin starts at 2, so picking 9 is a real change.
    Store("PicBar", "2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Options* w = OptionsWindow();
        w->show();
        // Snapshot of what the program holds before the refused change: the control, the stored
        // value, the interval, the skin and the count of pictures held.
        const QString shown = row.shown(w);
        const QString stored = Stored(row.key);
        const qint16 interval = UpdateInterval;
        const QString skin = SkinPicture;
        const int pictures = HdcCount();
        // Cleared so only calls caused by this row's change are counted.
        timerCalls.clear();
        voiceCalls.clear();
        MsgBoxScript boxes;
        {
            SettingsWriteFault fault(settings);
            ASSERT_TRUE(fault.Blocks());
            row.change(w);
        }
        // The control is set back to the stored value and nothing downstream moved: no timer
        // restart, no new skin pictures, no voice call.
        EXPECT_EQ(row.shown(w), shown);
        EXPECT_EQ(Stored(row.key), stored);
        EXPECT_EQ(boxes.Calls().size(), 1);
        for (const MsgBoxScript::Call& box : boxes.Calls()) {
            EXPECT_EQ(box.title, "Settings not saved");
            EXPECT_TRUE(box.prompt.contains("Not saved, so kept as before: \"")) << box.prompt.toStdString();
        }
        EXPECT_EQ(UpdateInterval, interval);
        EXPECT_TRUE(timerCalls.isEmpty()) << timerCalls.size();
        EXPECT_EQ(SkinPicture, skin);
        EXPECT_EQ(HdcCount(), pictures);
        EXPECT_TRUE(voiceCalls.isEmpty()) << voiceCalls.size();

        // The same change with the file writable is taken: shown and stored values now differ. The
        // box count stays at 1, so a successful store shows no box.
        row.change(w);
        EXPECT_NE(row.shown(w), shown);
        EXPECT_NE(Stored(row.key), stored);
        EXPECT_EQ(boxes.Calls().size(), 1);
        w->cmd_cancel->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// OK with the settings file at its size limit: a value that would grow the file keeps its
// earlier value, one that would not is stored, and the box names exactly the options the
// user changed that kept their earlier values.
TEST_F(SettingsWindow, OkAtTheSizeLimitNamesTheOptionsThatKeptTheirEarlierValues)
{
    // The fixture's own store; its size is what the limit is measured against.
    const QString settings = RegistryStore::Instance().FilePath();
    // Box 7 stored as "1": clearing it writes "0", the same length, so that write does not grow
    // the file.
    Store("Update7", "1");
    Options* w = OptionsWindow();
    w->show();
    // Filled up to the limit after the load has stored its defaults.
    Store("Filler", "x");
    const qint64 room = RegistryStore::MaxFileBytes - QFileInfo(settings).size();
    Store("Filler", QString(qsizetype(room) + 1, QChar('x')));
    ASSERT_EQ(QFileInfo(settings).size(), RegistryStore::MaxFileBytes);

    // "15" is one character longer than the stored "5", and the mail server is a new key, so both
    // would grow the file and are refused. Box 7's "1" to "0" does not grow it and is stored.
    Type(w->Text1, "15");
    Type(w->txtEmailServ, "mail.isp.example");
    w->chkUpdate[7]->click();
    w->cmd_OK->setFocus();
    // Made after typing and just before OK, so it records only the box OK brings up.
    MsgBoxScript boxes;
    w->cmd_OK->click();
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, "Settings not saved");
    // The list names only the two refused options, not box 7, which was stored.
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(
        "\r\nNot saved, so kept as before: \"Set Splash Delay\", \"Email server address\"."))
        << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(Stored("SplashDelay"), "5");
    EXPECT_FALSE(IsStored("EmailServer"));
    EXPECT_EQ(Stored("Update7"), "0");
    // Refused writes left the file exactly at the limit.
    EXPECT_EQ(QFileInfo(settings).size(), RegistryStore::MaxFileBytes);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The skin is stored the moment it is picked, while the box tick waits for OK, so Cancel keeps the
// first and drops the second.
TEST_F(SettingsWindow, CancelKeepsWhatWasStoredAtOnceAndDropsTheRest)
{
    Options* w = OptionsWindow();
    w->show();
    Pick(w->cobStyle, 2);
    w->chkUpdate[0]->click();
    QTest::keyClick(w, Qt::Key_Escape);
    // Either the window was unloaded or it is at least no longer visible.
    EXPECT_FALSE(OptionsWindowLoaded() && OptionsWindow()->isVisible());
    EXPECT_EQ(Stored("PicBar"), "2");
    EXPECT_FALSE(IsStored("Update0"));
    // The shared state still has box 0 ticked, as before the dropped click.
    EXPECT_EQ(OptionsState::Instance().Box(0), 1);
}

// Keys pressed quickly after Esc reach the window while it rolls up to close: it closes once,
// and an Enter behind the Esc stores nothing of what Cancel dropped.
TEST_F(SettingsWindow, KeysDuringTheRollCloseTheWindowOnceAndStoreNothing)
{
    // Three Esc presses, and Esc followed by Enter. Each sequence must close the window once and
    // store nothing.
    const QList<QList<int>> presses = {{Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape},
                                       {Qt::Key_Escape, Qt::Key_Return}};
    for (const QList<int>& keys : presses) {
        SCOPED_TRACE(keys.size());
        // A guarded pointer, so that the window's deletion shows as null in the wait below.
        QPointer<Options> w = OptionsWindow();
        w->chkUpdate[0]->click();
        // Modal, as the program shows it; the keys come while it runs.
        QTimer::singleShot(0, w, [w, keys] {
            // Keys go to the focused control when there is one, as real typing would; otherwise
            // they go to the window itself.
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w.data();
            for (int key : keys)
                PostKey(focus, key);
        });
        // exec returns when the window closes; the wait after it covers deletion that comes later.
        w->exec();
        WAIT_TRUE(w.isNull());
        EXPECT_FALSE(IsStored("Update0"));
    }
}

// A screen reader presses the window's Cancel while the Clear Cache question is open over
// it: the window neither closes under its box nor takes the box along.
TEST_F(SettingsWindow, CancelPressedUnderTheCacheQuestionDoesNothing)
{
    QPointer<Options> w = OptionsWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    bool asked = false;
    // Runs once the Clear Cache question is modal. It checks that the box's parent is the window,
    // presses Cancel through accessibility, then answers No after 400 ms. Using the box as the
    // timer's context drops that answer if the box is already gone.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), w);
        asked = true;
        PressLikeAScreenReader(w->cmd_cancel);
        QTimer::singleShot(400, box, [box] { box->button(QMessageBox::No)->click(); });
    });
    // Blocks in the question's loop until the timer above answers it.
    w->cmdEmpty->click();
    EXPECT_TRUE(asked);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // The window is still loaded and shown, so the Cancel pressed under the box was not carried
    // out later either.
    EXPECT_TRUE(OptionsState::Instance().Loaded());
}

// Empty Cache or OK given while the window rolls up after Cancel, by any route, does
// nothing: no question is asked and nothing Cancel dropped is stored.
TEST_F(SettingsWindow, EmptyCacheAndOkDuringTheRollUpAfterCancelDoNothing)
{
    // Every press route is tried for both buttons: OK and Empty Cache.
    for (const bool ok : {false, true})
        for (const PressRoute& route : PressRoutes()) {
            SCOPED_TRACE(std::string(ok ? "OK, " : "Empty Cache, ") + route.name);
            QPointer<Options> w = OptionsWindow();
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            w->chkUpdate[0]->click();
            w->lblNav_Click(5); // the page of Empty Cache
            QPushButton* button = ok ? w->cmd_OK : w->cmdEmpty;
            // Confirms the route can press this button on the page shown, so an empty result below
            // is not just a missed press.
            ASSERT_TRUE(route.Reaches(button));
            MsgBoxScript script;
            // Runs the route's press during the roll-up that Cancel starts; some routes also need
            // a step first.
            const InsideTheRollUp inside(w, [&] { route.inside(button); });
            if (route.before)
                route.before(button);

            w->cmd_cancel->click();

            // The press really happened inside the roll-up, so the checks below test that case.
            EXPECT_TRUE(inside.Ran());
            WAIT_TRUE(w.isNull());
            EXPECT_TRUE(script.Calls().isEmpty());
            EXPECT_FALSE(IsStored("Update0"));
        }
}

// Two screen reader presses 30 ms apart, Empty Cache then OK: Empty Cache's question opens at
// its press, and OK's press comes under it. It does nothing, then or once the question is
// answered: the window stays and stores nothing.
TEST_F(SettingsWindow, OkPressedJustAfterEmptyCacheComesUnderItsQuestionAndDoesNothing)
{
    QPointer<Options> w = OptionsWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->chkUpdate[0]->click();
    w->lblNav_Click(5); // the page of Empty Cache
    // Records whether a box was left open with no way to answer it.
    const StuckBoxGuard guard;
    bool okPressed = false;
    // The question stays until OK has been pressed under it, then is answered No.
    RealBoxes boxes({[&okPressed](QWidget* box) {
        WAIT_TRUE(okPressed);
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    }});
    // OK's press comes 30 ms after Empty Cache, by which time the question is open and running its
    // own loop.
    QTimer::singleShot(30, w, [w, &okPressed] {
        PressLikeAScreenReader(w->cmd_OK);
        okPressed = true;
    });

    // Blocks in the question until the handler above answers it with Esc.
    PressLikeAScreenReader(w->cmdEmpty);

    // Waits until every scripted box has run and no modal widget remains.
    WAIT_TRUE(boxes.Done() && !QApplication::activeModalWidget());
    ASSERT_FALSE(guard.Stuck());
    // A single box means OK's press under the question opened nothing of its own.
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Clear Cache?"));
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(IsStored("Update0"));
}

TEST_F(SettingsWindow, DelayFieldsRefuseValuesOutOfRange)
{
    struct Case
    {
        bool splash;
        QString typed;
        QString after;
        QString message;
    };
    // A refused value falls back to the stored one: 5 for the splash delay and 12 for the saver
    // delay. "2.5" shows the splash delay takes fractions, and "0" is accepted for the saver
    // delay.
    const QList<Case> cases = {
        {true, "25", "5", "Set the value between 0 (None) up to 20 seconds please."},
        {true, "abc", "5", "Set the value between 0 (None) up to 20 seconds please."},
        {true, "2.5", "2.5", ""},
        {false, "61", "12", "Set the value between 0 (None) up to 60 minutes please."},
        {false, "0", "0", ""},
    };
    Options* w = OptionsWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->lblNav_Click(5);
    for (const Case& c : cases) {
        // A new script for each case, so the box count is per case.
        MsgBoxScript script;
        QLineEdit* field = c.splash ? w->Text1 : w->Text2;
        Type(field, c.typed);
        // Moving focus out of the field is what runs its check.
        w->txtNewsServ->setFocus();
        EXPECT_EQ(field->text(), c.after) << c.typed.toStdString();
        ASSERT_EQ(script.Calls().size(), c.message.isEmpty() ? 0 : 1) << c.typed.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script.Calls()[0].prompt, c.message);
            EXPECT_EQ(script.Calls()[0].title, "Wrong Value");
        }
    }
}

TEST_F(SettingsWindow, AltKeysChoosePagesAndSelectButtonsActAtOnce)
{
    Options* w = OptionsWindow();
    w->show();
    w->activateWindow();
    // Alt keys sent to the OK button still turn pages: F shows page 3, then G shows page 5 and
    // hides 3.
    QTest::keyClick(w->cmd_OK, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(w->frm[3]->isVisible());
    QTest::keyClick(w->cmd_OK, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(w->frm[5]->isVisible());
    EXPECT_FALSE(w->frm[3]->isVisible());

    w->lblNav_Click(0);
    // Select buttons change the ticks at once. Box 44 is cleared by button 3, ticked and disabled
    // by button 2, and clicking label 2 then ticks boxes 20 and 47 but not 22.
    w->cmdSelect[3]->click();
    EXPECT_FALSE(w->chkUpdate[44]->isChecked());
    w->cmdSelect[2]->click();
    EXPECT_TRUE(w->chkUpdate[44]->isChecked());
    EXPECT_FALSE(w->chkUpdate[44]->isEnabled());
    w->cmdSelect[3]->click();
    QTest::mouseClick(w->lblExc[2], Qt::LeftButton);
    EXPECT_TRUE(w->chkUpdate[20]->isChecked());
    EXPECT_TRUE(w->chkUpdate[47]->isChecked());
    EXPECT_FALSE(w->chkUpdate[22]->isChecked());
    // None of these ticks is stored before OK.
    EXPECT_FALSE(IsStored("Update20"));
}

TEST_F(SettingsWindow, OkWithNothingTickedStaysOpen)
{
    Options* w = OptionsWindow();
    w->show();
    // These four select buttons together leave the window with nothing ticked, in the sense the
    // test name gives.
    for (int b : {1, 3, 4, 6})
        w->cmdSelect[size_t(b)]->click();
    MsgBoxScript script;
    w->cmd_OK->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->chkUpdate[0]->isChecked());
    // OK shows one box, stays open and writes no box key.
    EXPECT_EQ(script.Calls().size(), 1);
    EXPECT_FALSE(IsStored("Update1"));
}

TEST_F(SettingsWindow, EmptyCacheAsksThreeQuestions)
{
    // Three cache folders with a file in each and one more file one level down, under
    // Reports/Summary.
    for (const char* folder : {"Cache/DataSheet", "Cache/News", "Cache/Reports/Summary"})
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    const QStringList files = {"Cache/DataSheet/A_ABS.Sh", "Cache/News/A.txt", "Cache/Reports/r.htm",
                               "Cache/Reports/Summary/A.htm"};
    for (const QString& f : files) {
        // Opening a file for writing creates it empty; it closes when the QFile goes out of scope.
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Options* w = OptionsWindow();
    MsgBoxScript script;
    // Four answers for four boxes, the first being "Clear Cache?".
    for (int answer : {vbYes, vbYes, vbNo, vbYes})
        script.QueueAnswer(answer);
    w->cmdEmpty->click();
    ASSERT_EQ(script.Calls().size(), 4);
    EXPECT_EQ(script.Calls()[0].title, "Clear Cache?");
    // The first question makes No its default button.
    EXPECT_EQ(script.Calls()[0].buttons, vbYesNo | vbExclamation | vbDefaultButton2);
    // With the answers Yes, Yes, No, Yes, the DataSheet file and the top Reports file go. The News
    // file and the file in Reports/Summary stay, and the emptied DataSheet folder is kept.
    EXPECT_FALSE(QFile::exists(dir.filePath(files[0])));
    EXPECT_TRUE(QFile::exists(dir.filePath(files[1])));
    EXPECT_FALSE(QFile::exists(dir.filePath(files[2])));
    EXPECT_TRUE(QFile::exists(dir.filePath(files[3])));
    EXPECT_TRUE(QDir(dir.filePath("Cache/DataSheet")).exists());
}

TEST_F(SettingsWindow, PageKeysThroughTheWindowWinOverTheControlsKeysOnEveryPage)
{
    Options* w = OptionsWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Every page button that could answer a letter key, so any click it makes is counted.
    QList<QPushButton*> buttons(w->cmdSelect.begin(), w->cmdSelect.end());
    buttons << w->cmdUpgrade << w->cmdEmpty;
    int pressed = 0;
    for (QPushButton* b : buttons)
        QObject::connect(b, &QPushButton::clicked, [&pressed] { ++pressed; });
    // Indexed by page: keys[i] is the Alt key of page i.
    const Qt::Key keys[6] = {Qt::Key_D, Qt::Key_S, Qt::Key_M, Qt::Key_F, Qt::Key_V, Qt::Key_G};
    // All 36 from/to pairs. Focus sits on OK and the key goes to the window handle, so the
    // window's page keys must win over any control's shortcut.
    for (int from = 0; from < 6; ++from)
        for (int to = 0; to < 6; ++to) {
            w->lblNav_Click(from);
            w->cmd_OK->setFocus();
            QTest::keyClick(w->windowHandle(), keys[to], Qt::AltModifier);
            EXPECT_TRUE(w->frm[size_t(to)]->isVisible()) << "from page " << from << " to " << to;
        }
    EXPECT_EQ(pressed, 0) << "no button of a page answered its own Alt key";
    // The select buttons never ran, so every box keeps its default tick of 1.
    for (int i = 0; i < OptionsBoxCount; ++i)
        ASSERT_EQ(OptionsState::Instance().Box(i), 1) << i;
}

TEST_F(SettingsWindow, EnterWithABadDelayKeepsTheWindowOpenAndStoresNothing)
{
    struct Case
    {
        bool splash;
        QString typed;
        QString message;
    };
    const QList<Case> cases = {
        {true, "abc", "Set the value between 0 (None) up to 20 seconds please."},
        {true, "25", "Set the value between 0 (None) up to 20 seconds please."},
        {false, "61", "Set the value between 0 (None) up to 60 minutes please."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Options* w = OptionsWindow();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->lblNav_Click(5);
        QLineEdit* field = c.splash ? w->Text1 : w->Text2;
        Type(field, c.typed);
        // Made after typing, so it counts only the box Enter brings up.
        MsgBoxScript script;
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        ASSERT_EQ(script.Calls().size(), 1);
        EXPECT_EQ(script.Calls()[0].prompt, c.message);
        EXPECT_EQ(script.Calls()[0].title, "Wrong Value");
        EXPECT_TRUE(w->isVisible());
        // Focus goes back to the bad field so the user can correct it.
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(Stored("SplashDelay"), "5");
        EXPECT_EQ(Stored("SaverDelay"), "12");

        // Esc after a bad value closes without a box.
        Type(field, c.typed);
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        // Still only the one box from Enter; Esc added none.
        EXPECT_EQ(script.Calls().size(), 1);
        EXPECT_FALSE(OptionsWindowLoaded() && OptionsWindow()->isVisible());
        EXPECT_EQ(Stored("SplashDelay"), "5");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
