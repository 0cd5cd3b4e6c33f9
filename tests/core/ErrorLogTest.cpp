// Error log entries byte for byte, and when the "Error occur" box comes up.
#include "core/ErrorLog.h"
#include "core/mdlRegistry.h"
#include "CoreTestEnv.h"
#include "platform/events/GuardedApplication.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "SettingsWriteFault.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QWidget>

namespace {
// The log clock is pinned to 14:03:07, so every entry's time line reads "2:03:07 PM" in 12-hour
// form.
class ErrorLogTest : public CoreTestEnv
{
protected:
    void SetUp() override
    {
        CoreTestEnv::SetUp();
        SetErrorLogClock([] { return QTime(14, 3, 7); });
    }
    void TearDown() override
    {
        // Clears the pinned clock so that it does not outlast the fixture.
        SetErrorLogClock({});
        CoreTestEnv::TearDown();
    }
    // A log file that does not exist reads as no bytes.
    QByteArray LogBytes() const { return ReadFileBytes(ErrorLogPath()).value_or(QByteArray()); }
};

// The first call creates the file. The second appends to it with the same separator line. In the
// second entry, "é" is written as the single byte E9, the CR LF inside the description is kept as
// is, the float 12345678 prints as 1.234568E+07, and an empty source leaves only the label's
// padding before the CR LF.
TEST_F(ErrorLogTest, EntriesAreAppendedByteForByte)
{
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
    LogError(QStringLiteral("File not found"), 53, QStringLiteral("Bri510"), QStringLiteral("Stocks_ReadStocks"));
    const QByteArray first =
        "--------------\r\n"
        "Time: 2:03:07 PM\r\n"
        "Description:   File not found\r\n"
        "Number:        53\r\n"
        "Source:         Bri510\r\n"
        "Where: Stocks_ReadStocks\r\n";
    EXPECT_EQ(LogBytes(), first);
    LogError(QStringLiteral("caf\u00e9\r\nsecond line"), 12345678.f, QString(), QStringLiteral("Misc_Main"));
    EXPECT_EQ(LogBytes(), first +
                              "--------------\r\n"
                              "Time: 2:03:07 PM\r\n"
                              "Description:   caf\xe9\r\nsecond line\r\n"
                              "Number:        1.234568E+07\r\n"
                              "Source:         \r\n"
                              "Where: Misc_Main\r\n");
}

// Four entries are written, one per call, whether or not a box comes. With `false` there is no
// box. After OK the "ErrorTraping" value is still unset. Cancel sets it to "1", and after that
// even a call asking for the box shows none. The prompt ends at the Source line, so the Where line
// is not in the box.
TEST_F(ErrorLogTest, BoxOnlyWhenAskedAndNotSwitchedOff)
{
    // Cancel writes "ErrorTraping" under this key, so the key must exist.
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    MsgBoxScript script;
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("a_b"), false);
    EXPECT_TRUE(script.Calls().isEmpty());

    script.QueueAnswer(vbOK);
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    ASSERT_EQ(script.Calls().size(), 1);
    const MsgBoxScript::Call &box = script.Calls()[0];
    EXPECT_EQ(box.title, QStringLiteral("Error occur"));
    EXPECT_EQ(box.buttons, vbOKCancel + vbInformation);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral(
        "Error occur and logged successfully into a log file\r\n"
        "If you don't want to see this massages anymore, Click Cancel\r\n--------------\r\n")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("Source:         s")));
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("ErrorTraping")).IsEmpty());

    script.QueueAnswer(vbCancel);
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("ErrorTraping")).ToText(), QStringLiteral("1"));
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    EXPECT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(LogBytes().count("--------------\r\n"), 4);
}

// Cancel asks for no more of these boxes; a settings file that refuses that choice is said,
// and the boxes go on as the file still says.
TEST_F(ErrorLogTest, ChoiceToSeeNoMoreBoxesTheFileRefusesIsSaid)
{
    // The settings file gets a folder of its own, because the fault moves that whole folder aside.
    // Anything the test writes meanwhile, such as the log, must be outside it.
    const QString settings = home.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    MsgBoxScript script;
    script.QueueAnswer(vbCancel);
    {
        // The fault ends with this scope, before the next LogError. That call therefore reads the
        // settings file as it was restored.
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    }
    // First the "Error occur" box answered Cancel, then the box saying the choice was not saved.
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Settings not saved"));
    EXPECT_TRUE(script.Calls()[1].prompt.contains(
        QStringLiteral("Not saved, so kept as before: the choice to see no more of these messages.")));
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("ErrorTraping")).IsEmpty());
    // The value was never stored, so the boxes continue: this call shows "Error occur" again.
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    EXPECT_EQ(script.Calls().size(), 3);
    EXPECT_EQ(script.Calls()[2].title, QStringLiteral("Error occur"));
}

// The call returns normally and still shows its single box.
TEST_F(ErrorLogTest, UnwritableLogLosesTheEntryQuietly)
{
    // A folder where the file should be: the append fails, nothing is raised, the box rules hold.
    ASSERT_TRUE(QDir().mkpath(ErrorLogPath()));
    MsgBoxScript script;
    LogError(QStringLiteral("x"), 5, QStringLiteral("s"), QStringLiteral("Misc_Main"), true);
    EXPECT_EQ(script.Calls().size(), 1);
}
} // namespace

namespace {

// A control whose handler of the program's own posted event fails with a run-time error.
class FailingControl : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts each User event delivered, failed or not.
    int handled = 0;

protected:
    // Only the program's own User event fails. Every other event goes to the normal widget
    // handling.
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QWidget::event(e);
        ++handled;
        RaiseError(VbErr::TypeMismatch);
    }
};

} // namespace

// Both posted events are delivered in one sendPostedEvents call. Each raises Type mismatch (13)
// under the installed guard, and each is logged with a Where built from the window's and control's
// object names.
TEST_F(ErrorLogTest, AnErrorNoHandlerCaughtIsLoggedAndTheProgramGoesOn)
{
    InstallErrorGuard();
    QWidget window;
    window.setObjectName(QStringLiteral("Properties"));
    auto *control = new FailingControl(&window);
    control->setObjectName(QStringLiteral("cmdOK"));
    MsgBoxScript script;
    // Delivered by the event loop, as every event of the program is.
    QCoreApplication::postEvent(control, new QEvent(QEvent::User));
    QCoreApplication::postEvent(control, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(control, QEvent::User);
    // Removes the reporter before the checks, so that the guard does not stay active for later
    // tests in this executable.
    SetUncaughtErrorReporter(nullptr);
    EXPECT_EQ(control->handled, 2) << "the program went on after the first error";
    const QByteArray entry = "Description:   Type mismatch\r\n"
                             "Number:        13\r\n"
                             "Source:         Bri510\r\n"
                             "Where: Properties_cmdOK\r\n";
    EXPECT_EQ(LogBytes().count(entry), 2) << LogBytes().toStdString();
    // The second error arrives while the first is being logged, which only appends.
    ASSERT_FALSE(script.Calls().isEmpty());
    // Only the first box is checked, because the first error is the one that raised the box.
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Error occur"));
}
