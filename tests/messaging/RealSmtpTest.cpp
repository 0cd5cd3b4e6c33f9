// One message through a real mail server that the real_smtp_test.sh script starts on
// 127.0.0.1 and names in BRIX_REAL_SMTP_PORT; skipped when the variable is not set.
#include "messaging/SmtpSender.h"

#include <gtest/gtest.h>

TEST(RealSmtp, SendsThroughALocalServer)
{
    const int port = qEnvironmentVariableIntValue("BRIX_REAL_SMTP_PORT");
    if (port <= 0)
        GTEST_SKIP() << "no local mail server";
    SmtpSender sender;
    sender.Port = port;
    sender.TimeoutSeconds = 10;
    QStringList shown;
    sender.ShowMessage = [&shown](const QString& text, bool) { shown << text; };
    EXPECT_TRUE(sender.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("Brixantello User"),
                                 QStringLiteral("user@example.org"), QStringLiteral("Telvor"),
                                 QStringLiteral("support@telvor.example.com"), QStringLiteral("Brixantello User Feedback"),
                                 QStringLiteral("first line\r\n.\r\n..two dots\nbare line feed\r\nlast line")));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}
