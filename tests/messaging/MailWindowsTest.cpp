// The compose window, the support request, the error-log mail and the adviser window, in
// a throw-away program folder; mail goes to a scripted server on 127.0.0.1.
#include "ScriptedSmtpPeer.h"
#include "SettingsSandbox.h"
#include "SettingsWriteFault.h"
#include "UserInput.h"
#include "WaitFor.h"
#include "core/Connection.h"
#include "core/settings/OptionsState.h"
#include "messaging/SmtpSender.h"
#include "messaging/adviser/frmAdviser.h"
#include "messaging/mail/SendErrorLog.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// TearDown puts back every global the mail tests change: the dial-up probe, the error-log status
// hook, the error-log SMTP port, the adviser hooks and the loaded options. Without this, one
// test's setting would carry into the next.
class MailWindows : public SettingsSandbox
{
protected:
    void TearDown() override
    {
        SetDialUpProbe({});
        ErrorLogStatusHook = nullptr;
        // ErrorLogMail points this port at scripted peers that are destroyed when that test ends,
        // so it is put back to 25.
        ErrorLogSmtpPort = 25;
        AdviserHooksRef() = {};
        OptionsState::Instance().Unload();
        SettingsSandbox::TearDown();
    }
    // The ASSERT here returns only from this helper on a failed open, not from the calling test.
    // The test then goes on without the file.
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The next connection check finds no connection and the user declines to dial.
    static void NoConnection(MsgBoxScript& script)
    {
        // Order matters here. The queued No goes to the next box the code shows, so answers for
        // boxes that come before the connection check must be queued first.
        // SupportSubmitRulesAndFailureKeepTheForm queues its server input before calling this.
        SetDialUpProbe([] { return std::optional<int>(0); });
        Store(QStringLiteral("Prompt"), QStringLiteral("1"));
        script.QueueAnswer(vbNo);
    }
};

// Each line is a script for the peer. The server greets, takes the given sender, then answers the
// fixed recipient with 550, after which the client must quit. Only the sender differs between
// tests.
QStringList RefusingRecipient(const QString& from)
{
    return {QStringLiteral("S: 220 ready"),           QStringLiteral("C: HELO brixantello.example.com"),
            QStringLiteral("S: 250 hi"),              QStringLiteral("C: mail from: ") + from,
            QStringLiteral("S: 250 ok"),              QStringLiteral("C: rcpt to: support@telvor.example.com"),
            QStringLiteral("S: 550 no such user"),    QStringLiteral("C: quit"),
            QStringLiteral("S: 221 bye"),             QStringLiteral("X:")};
}

// A server that takes the message from the sender given.
QStringList Accepting(const QString& from)
{
    return {QStringLiteral("S: 220 ready"),      QStringLiteral("C: HELO brixantello.example.com"),
            QStringLiteral("S: 250 hi"),         QStringLiteral("C: mail from: ") + from,
            QStringLiteral("S: 250 ok"),         QStringLiteral("C: rcpt to: support@telvor.example.com"),
            QStringLiteral("S: 250 ok"),         QStringLiteral("C: data"),
            QStringLiteral("S: 354 go ahead"),   QStringLiteral("C* ."),
            QStringLiteral("S: 250 queued"),     QStringLiteral("C: quit"),
            QStringLiteral("S: 221 bye"),        QStringLiteral("X:")};
}

} // namespace

TEST_F(MailWindows, ComposeBodyIsTheTextThenCrLfThenTheLog)
{
    struct Case
    {
        const char* name;
        QString typed;
        bool tick;
        QByteArray log;   // empty: no file
        QString body;
    };
    // Each case is worked through the same rule: typed text, then CR LF, then the log only when
    // the box is ticked and a file exists. "a\nb" becomes "a\r\nb\r\n", and an unticked box with
    // log "L1" gives just "Hi\r\n".
    const Case cases[] = {
        {"log appended", QStringLiteral("Hi"), true, "L1\r\nL2\r\n", QStringLiteral("Hi\r\nL1\r\nL2\r\n")},
        {"ticked without a log", QStringLiteral("Hi"), true, {}, QStringLiteral("Hi\r\n")},
        {"not ticked", QStringLiteral("Hi"), false, "L1", QStringLiteral("Hi\r\n")},
        {"typed lines end with CR LF", QStringLiteral("a\nb"), false, {}, QStringLiteral("a\r\nb\r\n")},
    };
    for (const Case& c : cases) {
        // The log file is removed before every case. Otherwise a file written by an earlier case
        // would reach a case that expects none.
        QFile::remove(dir.filePath(QStringLiteral("ErrorLog.txt")));
        if (!c.log.isEmpty())
            WriteFile(QStringLiteral("ErrorLog.txt"), c.log);
        // A new window is built for each case, so no text or tick is left over from the case
        // before.
        frmEmail email;
        email.txtBody->setPlainText(c.typed);
        email.chkError->setChecked(c.tick);
        EXPECT_EQ(email.MailBody(), c.body) << c.name;
    }
}

TEST_F(MailWindows, ComposeLoadsSettingsPresetsAndChecksFields)
{
    Store(QStringLiteral("Email"), QStringLiteral("me@example.org"));
    frmEmail plain;
    EXPECT_EQ(plain.txtServer->text(), QString());   // never the design-time "mail."
    EXPECT_EQ(plain.txtFromEmail->text(), QStringLiteral("me@example.org"));
    EXPECT_TRUE(plain.chkError->isHidden());

    frmEmail bug;
    // Preset 2 fills the subject, recipient and body for a bug report. It also ticks chkError and
    // shows it, which the plain window keeps hidden.
    bug.ApplyPreset(2);
    EXPECT_EQ(bug.txtSubject->text(), QStringLiteral("I would like to report on bug!"));
    EXPECT_EQ(bug.txtToEmail->text(), QStringLiteral("support@telvor.example.com"));
    EXPECT_EQ(bug.txtBody->toPlainText(), QStringLiteral("Hello, I'm using Telvor Brixantello 5.1. \n"));
    EXPECT_TRUE(bug.chkError->isChecked());
    EXPECT_FALSE(bug.chkError->isHidden());

    MsgBoxScript script;
    // With the server empty, the first send shows the server box. Once the server is filled and
    // the recipient cleared, the second send shows the recipient box, so the server is checked
    // before the recipient.
    bug.cmdSend_Click();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Please fill empty fileds"));
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("You must enter your Email server (Ex.: \"mail.example.net\")"));
    bug.txtServer->setText(QStringLiteral("127.0.0.1"));
    bug.txtToEmail->clear();
    bug.cmdSend_Click();
    EXPECT_EQ(script.Calls()[1].prompt,
              QStringLiteral("You must enter Recipient's E-mail address (Ex.: \"you@example.net\")"));
}

TEST_F(MailWindows, RefusedSendKeepsTheComposeWindowAndItsText)
{
    ScriptedSmtpPeer peer(RefusingRecipient(QStringLiteral("me@example.org")));
    frmEmail email;
    email.show();
    email.Sender().Port = peer.Port();
    email.Sender().TimeoutSeconds = 5;
    email.txtServer->setText(QStringLiteral("127.0.0.1"));
    email.txtFromEmail->setText(QStringLiteral("me@example.org"));
    email.txtToEmail->setText(QStringLiteral("support@telvor.example.com"));
    email.txtBody->setPlainText(QStringLiteral("keep me"));
    MsgBoxScript script;
    bool closeRefused = false;
    // The handler tries to close in the middle of the exchange. closeRefused records that the
    // window stayed visible with both buttons disabled at that moment.
    QObject::connect(&email.Sender(), &SmtpSender::StatusChanged, &email, [&] {
        // A Close in the middle of the exchange does not tear the window down.
        email.cmdClose_Click();
        closeRefused = email.isVisible() && !email.cmdSend->isEnabled() && !email.cmdClose->isEnabled();
    });
    email.cmdSend_Click();
    // These checks read the final state straight after cmdSend_Click with no wait. So the whole
    // exchange, including the 550 box, must be over when the click returns.
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(peer.Finished()) << peer.Failure().toStdString();
    EXPECT_EQ(email.StatusText(), QStringLiteral("Mail Not Sent"));
    EXPECT_TRUE(email.isVisible());
    EXPECT_EQ(email.txtBody->toPlainText(), QStringLiteral("keep me"));
    EXPECT_TRUE(email.cmdSend->isEnabled());
    // Exactly one box is shown, and it carries the server's own 550 reply text.
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_TRUE(script.Calls()[0].prompt.contains(QStringLiteral("550 no such user")));
}

TEST_F(MailWindows, SupportRequestText)
{
    WriteFile(QStringLiteral("ErrorLog.txt"), "Error 5\r\n");
    Store(QStringLiteral("Email"), QStringLiteral("stored@example.org"));
    frmSupport form;
    EXPECT_EQ(form.txtEmail->text(), QStringLiteral("stored@example.org"));
    form.txtName->setText(QStringLiteral("Ann"));
    form.txtEmail->setText(QStringLiteral("typed@example.org"));
    form.optConnect[0]->click();
    form.optError[0]->click();
    form.txtError->setPlainText(QStringLiteral("line 1\nline 2"));
    form.txtDesc->setPlainText(QStringLiteral("help"));
    // A fixed day keeps the Date line predictable. It is formatted in the current locale's short
    // format, as the expected head is.
    const QDate day(2026, 12, 14);
    const QString head = QStringLiteral("Date: ") + QLocale().toString(day, QLocale::ShortFormat)
        + QStringLiteral("\r\nFrom: Ann\r\nEmail: typed@example.org\r\nBrixantello version: Telvor Brixantello 5.1\r\n"
                         "Operating system: Windows 98\r\nInternet Connection: Internet\r\nProxy: Don't Know\r\n"
                         "Error Massage: Yes\r\nError Descreption: line 1\r\nline 2\r\n"
                         "*****************************************\r\nNote: help");
    const QString marker = QStringLiteral("\r\n*************************ErrorLog***********************\r\n");
    // The three calls trace the rule. With the log file, the text is head, marker, then the log.
    // With no file it is head and marker only. With chkError unticked it is the head alone.
    EXPECT_EQ(form.RequestText(day), head + marker + QStringLiteral("Error 5\r\n"));
    QFile::remove(dir.filePath(QStringLiteral("ErrorLog.txt")));
    EXPECT_EQ(form.RequestText(day), head + marker);
    form.chkError->setChecked(false);
    EXPECT_EQ(form.RequestText(day), head);

    // Reset brings back the defaults: no name, "Don't Know" for the connection, "No" for the
    // error, "Windows 98" and an unticked box.
    form.Reset();
    EXPECT_EQ(form.txtName->text(), QString());
    EXPECT_EQ(form.ConnectAnswer, QStringLiteral("Don't Know"));
    EXPECT_EQ(form.ErrorAnswer, QStringLiteral("No"));
    EXPECT_EQ(form.cboSystem->currentText(), QStringLiteral("Windows 98"));
    EXPECT_FALSE(form.chkError->isChecked());
}

TEST_F(MailWindows, SupportSubmitRulesAndFailureKeepTheForm)
{
    frmSupport form;
    form.show();
    MsgBoxScript script;
    form.cboSystem->setCurrentIndex(3);
    form.SendData();   // all four texts empty: nothing at all
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_TRUE(form.isVisible());

    // A one-character server answer is stored; a failed connection check keeps the form.
    form.txtDesc->setPlainText(QStringLiteral("question"));
    // The one-character answer "x" is stored as EmailServer here, while SendErrorLog refuses the
    // same answer. The server prompt's default text is empty.
    script.QueueInput(QStringLiteral("x"));
    NoConnection(script);
    form.SendData();
    EXPECT_EQ(script.Calls().at(0).title, QStringLiteral("Mail Server"));
    EXPECT_EQ(script.Calls().at(0).defaultText, QString());
    EXPECT_EQ(Stored(QStringLiteral("EmailServer")), QStringLiteral("x"));
    EXPECT_EQ(form.StatusText(), QStringLiteral("Request Not Sent"));
    EXPECT_TRUE(form.isVisible());

    // The server refuses: the sender is the typed address, the form stays with its text.
    SetDialUpProbe({});
    Store(QStringLiteral("Prompt"), QStringLiteral("0"));
    Store(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
    form.txtEmail->setText(QStringLiteral("typed@example.org"));
    ScriptedSmtpPeer peer(RefusingRecipient(QStringLiteral("typed@example.org")));
    form.SmtpPort = peer.Port();
    form.Panel1_Click(1);
    EXPECT_TRUE(peer.Finished()) << peer.Failure().toStdString();
    EXPECT_EQ(form.StatusText(), QStringLiteral("Request Not Sent"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtDesc->toPlainText(), QStringLiteral("question"));

    // Cancel at the server prompt closes the form without sending.
    Store(QStringLiteral("EmailServer"), QString());
    // A nullopt input is a cancel at the server prompt. The form is hidden later rather than at
    // once, so the test waits for it.
    script.QueueInput(std::nullopt);
    form.Panel1_Click(1);
    WAIT_TRUE(!form.isVisible());
}

// The mail server typed for a support request, refused by the settings file: one box says
// so and that the request goes through the server typed, which it does; the file keeps no
// server, so the next request asks again.
TEST_F(MailWindows, SupportServerTheFileRefusesIsSaidAndCarriesThisRequestOnly)
{
    const QString settings = dir.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store(QStringLiteral("Prompt"), QStringLiteral("0"));
    frmSupport form;
    form.show();
    form.txtEmail->setText(QStringLiteral("typed@example.org"));
    form.txtDesc->setPlainText(QStringLiteral("question"));
    ScriptedSmtpPeer peer(Accepting(QStringLiteral("typed@example.org")));
    form.SmtpPort = peer.Port();
    MsgBoxScript script;
    script.QueueInput(QStringLiteral("127.0.0.1"));
    {
        // The fault blocks writes to the settings file only inside this scope, which covers the
        // one SendData call.
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        form.SendData();
    }
    EXPECT_TRUE(peer.Finished()) << peer.Failure().toStdString();
    // There are two boxes: the server prompt first, then the "Settings not saved" notice.
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Settings not saved"));
    EXPECT_TRUE(script.Calls()[1].prompt.contains(
        QStringLiteral("Not saved, so kept as before: the mail server. This request is sent through the server typed "
                       "all the same.")))
        << script.Calls()[1].prompt.toStdString();
    // No EmailServer is kept, so the next request asks for the server again.
    EXPECT_FALSE(IsStored(QStringLiteral("EmailServer")));
}

TEST_F(MailWindows, ErrorLogMail)
{
    QStringList status;
    ErrorLogStatusHook = [&status](const QString& text) { status << text; };
    MsgBoxScript script;
    SendErrorLog();   // no log
    EXPECT_EQ(status, QStringList({"Sending Error Log.."}));
    EXPECT_EQ(script.Calls().at(0).title, QStringLiteral("Empty Error Log"));

    WriteFile(QStringLiteral("ErrorLog.txt"), "Error 9\r\n");
    // The order of these answers follows the boxes. vbOK answers the "Missing mail server" box
    // (call 1), and "x" answers the server prompt that follows it (call 2). The prompt's default
    // is empty, and a one-character server is refused and not stored.
    script.QueueAnswer(vbOK);
    script.QueueInput(QStringLiteral("x"));   // one character: refused
    SendErrorLog();
    EXPECT_EQ(status.last(), QStringLiteral("No Email Server"));
    EXPECT_EQ(script.Calls().at(1).prompt, QStringLiteral("Missing mail server"));
    EXPECT_EQ(script.Calls().at(2).defaultText, QString());
    EXPECT_FALSE(IsStored(QStringLiteral("EmailServer")));

    // A one-character "Email" makes the sender "-", which goes to the server as it is.
    Store(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
    Store(QStringLiteral("Email"), QStringLiteral("e"));
    ScriptedSmtpPeer accepting(Accepting(QStringLiteral("-")));
    ErrorLogSmtpPort = accepting.Port();
    // The call count is taken before the send, so that a success showing any box makes the later
    // count differ.
    const qsizetype asked = script.Calls().size();
    SendErrorLog();
    EXPECT_TRUE(accepting.Finished()) << accepting.Failure().toStdString();
    EXPECT_EQ(script.Calls().size(), asked);
    EXPECT_EQ(status.last(), QStringLiteral("Error Log Sent"));

    // A refusal by the server is shown in the sender's box and the status.
    ScriptedSmtpPeer peer(RefusingRecipient(QStringLiteral("-")));
    ErrorLogSmtpPort = peer.Port();
    SendErrorLog();
    EXPECT_TRUE(peer.Finished()) << peer.Failure().toStdString();
    EXPECT_TRUE(script.Calls().last().prompt.contains(QStringLiteral("550 no such user")));
    EXPECT_EQ(status.last(), QStringLiteral("Error Log Not Sent"));
}

TEST_F(MailWindows, OutboxSendOpensNoBoxAndLogsARefusal)
{
    MsgBoxScript script;
    ScriptedSmtpPeer accepting(Accepting(QStringLiteral("-")));
    // SendEmailLogged reports its result as a bool and shows no box. A success writes no error
    // log, and a refusal is written to ErrorLog.txt with the 550 reply and the name
    // frmEmail_SendEmail.
    EXPECT_TRUE(SendEmailLogged(QStringLiteral("127.0.0.1"), QStringLiteral("-"), QStringLiteral("-"),
                                QStringLiteral("Telvor"), QStringLiteral("support@telvor.example.com"),
                                QStringLiteral("Brixantello User Feedback"), QStringLiteral("feedback"), accepting.Port()));
    EXPECT_TRUE(accepting.Finished()) << accepting.Failure().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ErrorLog.txt"))));

    ScriptedSmtpPeer refusing(RefusingRecipient(QStringLiteral("-")));
    EXPECT_FALSE(SendEmailLogged(QStringLiteral("127.0.0.1"), QStringLiteral("-"), QStringLiteral("-"),
                                 QStringLiteral("Telvor"), QStringLiteral("support@telvor.example.com"),
                                 QStringLiteral("Brixantello User Feedback"), QStringLiteral("feedback"), refusing.Port()));
    EXPECT_TRUE(refusing.Finished()) << refusing.Failure().toStdString();
    // GoogleTest evaluates the streamed message only when the check fails, that is, when the list
    // is not empty. So first() is never called on an empty list.
    EXPECT_TRUE(script.Calls().isEmpty()) << script.Calls().first().prompt.toStdString();
    QFile log(dir.filePath(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("Code recieved: 550 no such user")) << logged.constData();
    EXPECT_TRUE(logged.contains("frmEmail_SendEmail")) << logged.constData();
}

TEST_F(MailWindows, TipCut)
{
    struct Case
    {
        const char* name;
        QString reply;
        QString tip;
    };
    const QString at400 = QString(399, QChar('a')) + QStringLiteral("Brixantello") + QString(590, QChar('b'));
    const QString far = QString(40000, QChar('z')) + QStringLiteral("Try Brixantello now!\r\n");
    // In every case with a tip, the tip starts nine characters before the name. The name at index
    // 399 gives mid(390, ...), at index 9 the tip starts at 0, and in the far case at index 40004
    // it keeps five z's. With the name at index 8, the tip is empty.
    const Case cases[] = {
        {"name at 400 of 1000", at400, at400.mid(390, 609)},
        {"name at 10", QStringLiteral("123456789Brixantello!\n"), QStringLiteral("123456789Brixantello!")},
        {"name at 9 or earlier", QStringLiteral("12345678Brixantello tip\n"), QString()},
        {"CR LF lines start with a blank", QStringLiteral("HTTP/1.0 200\r\n\r\nWeekly Brixantello\r\nBuy\r\n"),
         QStringLiteral("\n Weekly Brixantello\r\n Buy\r\n")},
        {"LF only is one line", QStringLiteral("head\n\nWeekly Brixantello\nBuy\nHold\n"),
         QStringLiteral("  Weekly Brixantello Buy Hold")},
        {"capitals are not the name", QStringLiteral("0123456789 BRIXANTELLO tip"), QString()},
        {"far beyond 16 bits", far, QStringLiteral("zzzzzTry Brixantello now!\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutTip(c.reply), c.tip) << c.name;
}

// A screen reader's toggle of "Weekly adviser service" is kept as a click on it is: the window
// opened again shows it.
TEST_F(MailWindows, AdviserKeepsTheWeeklyBoxAScreenReaderToggled)
{
    // Box 19 set to 1 shows Check1 ticked. Both adviser tests start from that state.
    OptionsState::Instance().SetBox(19, 1);
    {
        frmAdviser adviser;
        adviser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&adviser));
        // The toggle comes through the accessibility action, not a click. The window is destroyed
        // at the end of this block, so the second window shows only what was stored.
        ActLikeAScreenReader(adviser.Check1, QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(adviser.Check1->isChecked());
    }
    frmAdviser again;
    EXPECT_FALSE(again.Check1->isChecked());
}

TEST_F(MailWindows, AdviserShowsTheWeeklyBoxAndStartsNothingDuringAnUpdateRun)
{
    OptionsState::Instance().SetBox(19, 1);
    frmAdviser adviser;   // no Tip.Sh
    EXPECT_TRUE(adviser.txtTip->toPlainText().isEmpty());
    EXPECT_TRUE(adviser.Check1->isChecked());
    adviser.Check1->click();
    EXPECT_EQ(OptionsState::Instance().Box(19), 0);

    int downloads = 0;
    bool running = true;
    // When UpdateRunActive returns true, cmdUpdate_Click calls nothing. Once it returns false, one
    // click calls UpdateAdvise once and leaves the button enabled.
    AdviserHooksRef().UpdateAdvise = [&downloads] { ++downloads; };
    AdviserHooksRef().UpdateRunActive = [&running] { return running; };
    adviser.cmdUpdate_Click();
    EXPECT_EQ(downloads, 0);
    running = false;
    adviser.cmdUpdate_Click();
    EXPECT_EQ(downloads, 1);
    EXPECT_TRUE(adviser.cmdUpdate->isEnabled());

    // The header lines up to the blank line are not shown. The tip line appears after a line break
    // with a leading blank, and its tags stay as plain text.
    WriteFile(QStringLiteral("Tip.Sh"), "HTTP/1.0 200 OK\r\n\r\nThe <b>Brixantello</b> tip\r\n");
    frmAdviser again;
    EXPECT_EQ(again.txtTip->toPlainText(), QStringLiteral("\n The <b>Brixantello</b> tip\n"));
}
