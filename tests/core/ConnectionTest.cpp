// Connection check answers, the dial offer, and browser links through the shell.
#include "CoreTestEnv.h"
#include "FakeOpener.h"
#include "WaitFor.h"
#include "core/Connection.h"
#include "core/mdlRegistry.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QGuiApplication>

namespace {
// Each test gets a fresh program folder and settings file from CoreTestEnv, plus the settings key
// that SetPrompt writes "Prompt" into.
class ConnectionTest : public CoreTestEnv
{
protected:
    void SetUp() override
    {
        CoreTestEnv::SetUp();
        // The key is created after the base SetUp opens this test's settings file, so it lands in
        // that file and not in the one shared by the executable.
        CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    }
    void TearDown() override
    {
        // Puts back the empty probe, the "no dial-up service" case, so that the next test does not
        // start with a probe holding references to this test's locals, such as `probes` below.
        SetDialUpProbe({});
        CoreTestEnv::TearDown();
    }
    void SetPrompt(const QString &v) { SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Prompt"), v); }
};

// The check consults the service only when "Prompt" parses to a nonzero number. A missing value,
// "0" or "yes" all pass with the probe never called. With "1", either a count of active
// connections above zero (2 here) or no probe at all lets the check pass, and no box comes in any
// case.
TEST_F(ConnectionTest, PassesWithoutAskingWhenPromptIsOffOrTheServiceCannotBeAsked)
{
    MsgBoxScript script;
    int probes = 0;
    SetDialUpProbe([&] { ++probes; return std::optional<int>(0); });
    EXPECT_TRUE(CheckConnection());          // "Prompt" missing
    SetPrompt(QStringLiteral("0"));
    EXPECT_TRUE(CheckConnection());
    SetPrompt(QStringLiteral("yes"));        // not a number: the check passes
    EXPECT_TRUE(CheckConnection());
    EXPECT_EQ(probes, 0);
    SetPrompt(QStringLiteral("1"));
    SetDialUpProbe([] { return std::optional<int>(2); });
    EXPECT_TRUE(CheckConnection());          // a connection is active
    SetDialUpProbe({});
    EXPECT_FALSE(ActiveConnections());
    EXPECT_TRUE(CheckConnection());          // no dial-up service here
    EXPECT_TRUE(script.Calls().isEmpty());
}

// With "Prompt" at 1 and a probe reporting 0 connections, the check refuses whatever the user
// answers. Answering Yes to the offer to connect still returns false, and each call asks once.
TEST_F(ConnectionTest, AsksAndRefusesWhenNotConnected)
{
    SetPrompt(QStringLiteral("1"));
    SetDialUpProbe([] { return std::optional<int>(0); });
    MsgBoxScript script;
    script.QueueAnswer(vbNo);
    script.QueueAnswer(vbYes);
    EXPECT_FALSE(CheckConnection());
    EXPECT_FALSE(CheckConnection());
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(script.Calls()[0].prompt,
              QStringLiteral("The connection to the Internet is not active,\r\nDo you wish to connect now?"));
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Not Connected"));
    EXPECT_EQ(script.Calls()[0].buttons, vbQuestion + vbYesNo);
}

// With "Prompt" unset, the address reaches the shell with no box. Once the check asks and is
// answered No, nothing more is opened, so the count stays at 1. The busy cursor is gone after both
// paths.
TEST_F(ConnectionTest, OpenInBrowserGoesThroughTheShellAfterTheCheck)
{
    ShellRecorder rec;
    OpenInBrowser(QStringLiteral("http://host.test/page"));
    EXPECT_EQ(rec.Opened(), QStringList{QStringLiteral("http://host.test/page")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    SetPrompt(QStringLiteral("1"));
    SetDialUpProbe([] { return std::optional<int>(0); });
    MsgBoxScript script;
    script.QueueAnswer(vbNo);
    OpenInBrowser(QStringLiteral("http://host.test/other"));
    EXPECT_EQ(rec.Opened().size(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// No browser on the computer: the desktop's opener ends with a fault, and the user is told
// which address was not opened.
TEST_F(ConnectionTest, AnAddressNoProgramOpensIsTold)
{
    // The opener finishes on its own after OpenInBrowser returns, so the test waits for it to be
    // idle before it looks for the box it raises.
    FakeOpener opener(3);
    MsgBoxScript script;
    OpenInBrowser(QStringLiteral("http://host.test/page?x=1"));
    WAIT_TRUE(NoOpenerAtWork());
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("The address http://host.test/page?x=1 could not be opened: "
                                                       "no program on this computer opens it."));
    EXPECT_EQ(script.Calls()[0].buttons, vbOKOnly | vbExclamation);
    EXPECT_EQ(opener.Calls(), QStringList{QStringLiteral("1:http://host.test/page?x=1")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The probe and "Prompt" are set so that a connection check would ask. An empty script log
// therefore shows that each of these targets is refused before the check, not by it.
TEST_F(ConnectionTest, OpenInBrowserRefusesAnythingButAWebAddressWithoutAsking)
{
    ShellRecorder rec;
    SetPrompt(QStringLiteral("1"));
    SetDialUpProbe([] { return std::optional<int>(0); });
    MsgBoxScript script;
    for (const char *target : {"file:///etc/passwd", "javascript:alert(1)", "C:\\x.exe", "/tmp/x", "//host/x", ""})
        OpenInBrowser(QLatin1String(target));
    EXPECT_TRUE(rec.Opened().isEmpty());
    EXPECT_TRUE(script.Calls().empty());
}
} // namespace
