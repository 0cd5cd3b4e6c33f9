// A mail window's send to a server that takes the connection and never answers. The send
// keeps Close disabled, but the window manager's close of the window (Alt+F4, the title
// bar's close) ends it at once and a box tells the user the mail did not go; the program's
// quit ends it as well, without a box, and so does the window's release while still shown
// (the window goes: no box of its). The sender's own bound is the ceiling a send that does
// not end runs into. Each send runs as the click's handler does, with a handler on the
// stack, so that a window released meanwhile is held, shown, until it has returned.
#include "ScriptedSmtpPeer.h"
#include "SettingsSandbox.h"
#include "WaitFor.h"

#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "messaging/SmtpSender.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/MsgBox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// What the user is told once the send has ended.
enum class Told {
    NotSent,  // a box says the mail did not go; the window is hidden
    Nothing,  // the program quits: nothing is said
    Gone,     // the window is going: nothing is said, and no box is its
};

struct Route
{
    const char* name;
    std::function<void(QWidget*)> act;
    Told told;
};

const Route Routes[] = {
    // What the window manager sends for Alt+F4.
    {"the window system's close", [](QWidget* w) { w->windowHandle()->close(); }, Told::NotSent},
    {"the title bar's close", [](QWidget* w) { w->close(); }, Told::NotSent},
    {"the program quits", [](QWidget*) { MarkProgramQuitting(); }, Told::Nothing},
    // Its owner lets it go without hiding it first.
    {"the window is released while shown", [](QWidget* w) { w->deleteLater(); }, Told::Gone},
};

// The sender's bound; a send that is not ended runs into it.
constexpr int SendBoundSeconds = 20;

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

    // Runs send as a handler, the route taken once the server holds the send; checks that it
    // ended at once and what the user was told. The window is still there afterwards (a
    // released one is freed only once the handler has returned).
    static void SendAndCheck(const Route& r, QWidget* window, const ScriptedSmtpPeer& peer,
                             const std::function<void()>& send, const QString& notSent)
    {
        MsgBoxScript script;
        QObject context;
        OnceConnected(&peer, &context, [&] { r.act(window); });
        QElapsedTimer clock;
        clock.start();
        send();
        EXPECT_LT(clock.elapsed(), SendBoundSeconds * 1000 / 2) << "the send ran into its bound";
        EXPECT_EQ(peer.Connections(), 1);
        QStringList prompts;
        for (const MsgBoxScript::Call& call : script.Calls())
            prompts << call.prompt;
        if (r.told == Told::NotSent) {
            ASSERT_EQ(prompts.size(), 1) << prompts.join('|').toStdString();
            EXPECT_TRUE(prompts[0].startsWith(notSent)) << prompts[0].toStdString();
            EXPECT_FALSE(window->isVisible());
        } else {
            EXPECT_TRUE(prompts.isEmpty()) << prompts.join('|').toStdString();
        }
        if (r.told == Told::Gone) {
            EXPECT_TRUE(window->isVisible()) << "released, not hidden";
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
        QPointer<frmEmail> email = new frmEmail;
        {
            const HandlerScope click;
            email->Sender().Port = silent.Port();
            email->Sender().TimeoutSeconds = SendBoundSeconds;
            email->txtServer->setText(QStringLiteral("127.0.0.1"));
            email->txtToEmail->setText(QStringLiteral("friend@example.org"));
            email->txtBody->setPlainText(QStringLiteral("hello"));
            email->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(email));
            SendAndCheck(r, email, silent, [&] { email->cmdSend_Click(); }, QStringLiteral("Mail Not Sent"));
            ASSERT_FALSE(email.isNull());
            EXPECT_FALSE(email->Sending());
            EXPECT_FALSE(email->Sender().Busy());
            EXPECT_EQ(email->Sender().Winsock1().State(), Winsock::sckClosed);
            EXPECT_EQ(email->StatusText(), QStringLiteral("Mail Not Sent"));
            EXPECT_EQ(email->txtBody->toPlainText(), QStringLiteral("hello"));
        }
        if (r.told == Told::Gone) {
            WAIT_TRUE(email.isNull());
        }
        delete email.data();
    }
}

TEST_F(StalledSend, TheSupportFormsCloseOrTheQuitEndsItsRequest)
{
    Store(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
    for (const Route& r : Routes) {
        SCOPED_TRACE(r.name);
        ResetProgramQuitting();
        ScriptedSmtpPeer silent({});
        QPointer<frmSupport> form = new frmSupport;
        {
            const HandlerScope click;
            form->SmtpPort = silent.Port();
            form->txtDesc->setPlainText(QStringLiteral("question"));
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            SendAndCheck(r, form, silent, [&] { form->SendData(); }, QStringLiteral("Request Not Sent"));
            ASSERT_FALSE(form.isNull());
            EXPECT_FALSE(form->Sending());
            EXPECT_EQ(form->StatusText(), QStringLiteral("Request Not Sent"));
            EXPECT_EQ(form->txtDesc->toPlainText(), QStringLiteral("question"));
        }
        if (r.told == Told::Gone) {
            WAIT_TRUE(form.isNull());
        }
        delete form.data();
    }
}
