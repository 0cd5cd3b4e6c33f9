// One message through a real mail server that the real_smtp_test.sh script starts on
// 127.0.0.1 and names in BRIX_REAL_SMTP_PORT; skipped when the variable is not set.
#include "messaging/SmtpSender.h"

#include <gtest/gtest.h>

TEST(RealSmtp, SendsThroughALocalServer)
{
    // qEnvironmentVariableIntValue gives 0 when the variable is missing, which skips the test.
    const int port = qEnvironmentVariableIntValue("BRIX_REAL_SMTP_PORT");
    if (port <= 0)
        GTEST_SKIP() << "no local mail server";
    SmtpSender sender;
    sender.Port = port;
    // Ten seconds bounds every wait for a server reply, so a stuck server fails the test instead
    // of hanging it.
    sender.TimeoutSeconds = 10;
    QStringList shown;
    // ShowMessage collects every message the sender would put on screen, so an empty list at the
    // end means no error was reported.
    sender.ShowMessage = [&shown](const QString& text, bool) { shown << text; };
    // The body has a lone dot line, a line starting with two dots and a bare line feed, so
    // dot-stuffing and line-end handling are checked against a real server.
    EXPECT_TRUE(sender.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("Brixantello User"),
                                 QStringLiteral("user@example.org"), QStringLiteral("Telvor"),
                                 QStringLiteral("support@telvor.example.com"), QStringLiteral("Brixantello User Feedback"),
                                 QStringLiteral("first line\r\n.\r\n..two dots\nbare line feed\r\nlast line")));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST(RealSmtp, LongParagraphFromTheDashSender)
{
    const int port = qEnvironmentVariableIntValue("BRIX_REAL_SMTP_PORT");
    if (port <= 0)
        GTEST_SKIP() << "no local mail server";
    // The script that starts the server builds the same paragraph to compare.
    QString paragraph;
    // Pieces are appended until there are at least 1,100 characters, and truncate then cuts to
    // exactly 1,100; each piece has an accented letter, so the text is not plain ASCII.
    for (int i = 0; paragraph.size() < 1100; ++i)
        paragraph += QStringLiteral("Word%1 = caf\u00e9; ").arg(i);
    paragraph.truncate(1100);
    SmtpSender sender;
    sender.Port = port;
    sender.TimeoutSeconds = 10;
    QStringList shown;
    sender.ShowMessage = [&shown](const QString& text, bool) { shown << text; };
    // "-" as both the sender's name and address must pass the sender's field check, which refuses
    // only line breaks and tabs in addresses.
    EXPECT_TRUE(sender.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("-"), QStringLiteral("-"),
                                 QStringLiteral("Telvor"), QStringLiteral("support@telvor.example.com"),
                                 QStringLiteral("Long paragraph"), paragraph + QStringLiteral("\r\nnext line")));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

// The compose window, the error-log mail and the support form through the same server.
#include "SettingsSandbox.h"
#include "messaging/mail/SendErrorLog.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

class RealSmtpWindows : public SettingsSandbox
{
protected:
    // Each test gets an error log with two lines for SendErrorLog to mail, and stored settings
    // naming the local server and the user's address for the windows to read.
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        // The port is only read here; the skip is decided in the test body, so SetUp still
        // prepares the sandbox when no server runs.
        port = qEnvironmentVariableIntValue("BRIX_REAL_SMTP_PORT");
        QFile log(dir.filePath(QStringLiteral("ErrorLog.txt")));
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("Error 91 in Misc_Test\r\nSecond log line\r\n");
        log.close();
        Store(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
        Store(QStringLiteral("Email"), QStringLiteral("user@example.org"));
    }
    void TearDown() override
    {
        // ErrorLogSmtpPort is global, so it is set back to 25 to keep this test's port away from
        // later tests.
        ErrorLogSmtpPort = 25;
        SettingsSandbox::TearDown();
    }
    int port = 0;
};

TEST_F(RealSmtpWindows, BugReportErrorLogAndSupportRequest)
{
    if (port <= 0)
        GTEST_SKIP() << "no local mail server";
    MsgBoxScript script;

    frmEmail email;
    // Preset 2 fills the form; only the two names are typed over it.
    email.ApplyPreset(2);
    email.Sender().Port = port;
    email.Sender().TimeoutSeconds = 10;
    email.txtFromName->setText(QStringLiteral("Bug Reporter"));
    email.txtToName->setText(QStringLiteral("Telvor"));
    email.show();
    // Sending runs to its end inside cmdSend_Click, so the status and the closed window can be
    // checked straight after.
    email.cmdSend_Click();
    EXPECT_EQ(email.StatusText(), QStringLiteral("Mail Sent"));
    EXPECT_FALSE(email.isVisible());

    QStringList status;
    // The hook gathers each status text SendErrorLog reports and is cleared at once after the
    // call, because it refers to this local list.
    ErrorLogStatusHook = [&status](const QString& text) { status << text; };
    ErrorLogSmtpPort = port;
    SendErrorLog();
    ErrorLogStatusHook = nullptr;
    EXPECT_EQ(status.last(), QStringLiteral("Error Log Sent"));

    frmSupport support;
    // The support form has its own port field and does not use ErrorLogSmtpPort.
    support.SmtpPort = port;
    support.txtName->setText(QStringLiteral("Ann"));
    support.txtEmail->setText(QStringLiteral("typed@example.org"));
    support.txtDesc->setPlainText(QStringLiteral("It stopped."));
    support.show();
    support.SendData();
    EXPECT_EQ(support.StatusText(), QStringLiteral("Request Sent"));
    EXPECT_FALSE(support.isVisible());
    // No message box may have been asked for by any of the three sends.
    EXPECT_TRUE(script.Calls().isEmpty()) << script.Calls().first().prompt.toStdString();
}
