// A mail window's send to a server that takes the connection and never answers. The send
// keeps Close disabled, but the window manager's close of the window (Alt+F4, the title
// bar's close) ends it at once and a box tells the user the mail did not go; the program's
// quit ends it as well, without a box. The sender's own bound is the ceiling a send that
// does not end runs into.
#include "ScriptedSmtpPeer.h"
#include "SettingsSandbox.h"
#include "WaitFor.h"

#include "messaging/SmtpSender.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "platform/DoEvents.h"
#include "platform/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

struct Route
{
    const char* name;
    std::function<void(QWidget*)> act;
    bool closes; // the window goes and the user is told; at a quit the program goes instead
};

const Route Routes[] = {
    // What the window manager sends for Alt+F4.
    {"the window system's close", [](QWidget* w) { w->windowHandle()->close(); }, true},
    {"the title bar's close", [](QWidget* w) { w->close(); }, true},
    {"the program quits", [](QWidget*) { MarkProgramQuitting(); }, false},
};

// Runs act once the silent server holds the connection.
void OnceConnected(const ScriptedSmtpPeer* peer, QObject* context, const std::function<void()>& act)
{
    if (peer->Connections() > 0) {
        act();
        return;
    }
    QTimer::singleShot(5, context, [peer, context, act] { OnceConnected(peer, context, act); });
}

class StalledSend : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        Store(QStringLiteral("Prompt"), QStringLiteral("0"));
        ResetProgramQuitting();
    }
    void TearDown() override
    {
        ResetProgramQuitting();
        SettingsSandbox::TearDown();
    }

    // The window shown, the route taken once the server holds the send; what the user was
    // told comes back.
    static void Check(const Route& r, QWidget* window, const ScriptedSmtpPeer& peer, const MsgBoxScript& script,
                      const QString& notSent)
    {
        EXPECT_EQ(peer.Connections(), 1);
        QStringList prompts;
        for (const MsgBoxScript::Call& call : script.Calls())
            prompts << call.prompt;
        if (r.closes) {
            ASSERT_EQ(prompts.size(), 1) << prompts.join('|').toStdString();
            EXPECT_TRUE(prompts[0].startsWith(notSent)) << prompts[0].toStdString();
            EXPECT_FALSE(window->isVisible());
        } else {
            EXPECT_TRUE(prompts.isEmpty()) << prompts.join('|').toStdString();
        }
    }
};

} // namespace

TEST_F(StalledSend, TheComposeWindowsCloseOrTheQuitEndsItsSend)
{
    for (const Route& r : Routes) {
        SCOPED_TRACE(r.name);
        ResetProgramQuitting();
        ScriptedSmtpPeer silent({});
        frmEmail email;
        email.Sender().Port = silent.Port();
        email.Sender().TimeoutSeconds = 20;
        email.txtServer->setText(QStringLiteral("127.0.0.1"));
        email.txtToEmail->setText(QStringLiteral("friend@example.org"));
        email.txtBody->setPlainText(QStringLiteral("hello"));
        email.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&email));
        MsgBoxScript script;
        QObject context;
        OnceConnected(&silent, &context, [&] { r.act(&email); });
        email.cmdSend_Click();
        Check(r, &email, silent, script, QStringLiteral("Mail Not Sent"));
        EXPECT_FALSE(email.Sending());
        EXPECT_FALSE(email.Sender().Busy());
        EXPECT_EQ(email.Sender().Winsock1().State(), Winsock::sckClosed);
        EXPECT_EQ(email.StatusText(), QStringLiteral("Mail Not Sent"));
        EXPECT_EQ(email.txtBody->toPlainText(), QStringLiteral("hello"));
    }
}

TEST_F(StalledSend, TheSupportFormsCloseOrTheQuitEndsItsRequest)
{
    Store(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
    for (const Route& r : Routes) {
        SCOPED_TRACE(r.name);
        ResetProgramQuitting();
        ScriptedSmtpPeer silent({});
        frmSupport form;
        form.SmtpPort = silent.Port();
        form.txtDesc->setPlainText(QStringLiteral("question"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        MsgBoxScript script;
        QObject context;
        OnceConnected(&silent, &context, [&] { r.act(&form); });
        form.SendData();
        Check(r, &form, silent, script, QStringLiteral("Request Not Sent"));
        EXPECT_FALSE(form.Sending());
        EXPECT_EQ(form.StatusText(), QStringLiteral("Request Not Sent"));
        EXPECT_EQ(form.txtDesc->toPlainText(), QStringLiteral("question"));
    }
}
