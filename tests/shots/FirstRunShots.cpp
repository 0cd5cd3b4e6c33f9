// Pictures of the first-run windows for a person to look at: written only when
// BRIX_SHOTS_DIR names a folder (run under Xvfb), skipped otherwise.
#include "FirstRunFixture.h"
#include "messaging/Thanks.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QtTest/QTest>

using FirstRunShots = FirstRunFixture;

TEST_F(FirstRunShots, NetworkSettingsAndQuestionnaire)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOTS_DIR not set";
    QDir().mkpath(folder);
    NetSetting* settings = ShowNetSetting();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_TRUE(settings->grab().save(QDir(folder).filePath(QStringLiteral("netsetting.png"))));
    settings->cmdclose->click();
    Thanks* thanks = OpenWindow<Thanks>();
    ASSERT_NE(thanks, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(thanks));
    EXPECT_TRUE(thanks->grab().save(QDir(folder).filePath(QStringLiteral("thanks.png"))));
}

// The compose, support and adviser windows.
#include "messaging/adviser/frmAdviser.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"

#include <QFile>

TEST_F(FirstRunShots, MailAndAdviserWindows)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOTS_DIR not set";
    QDir().mkpath(folder);
    Store(QStringLiteral("Email"), QStringLiteral("user@example.org"));
    Store(QStringLiteral("EmailServer"), QStringLiteral("mail.example.net"));
    QFile tip(dir.filePath(QStringLiteral("Tip.Sh")));
    ASSERT_TRUE(tip.open(QIODevice::WriteOnly));
    tip.write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nThis week Brixantello looks at utilities:\r\n"
              "steady dividends, low debt.\r\nWatch the rates.\r\n\r\n");
    tip.close();

    frmEmail email;
    email.ApplyPreset(2);
    email.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&email));
    EXPECT_TRUE(email.grab().save(QDir(folder).filePath(QStringLiteral("compose.png"))));
    frmSupport support;
    support.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&support));
    EXPECT_TRUE(support.grab().save(QDir(folder).filePath(QStringLiteral("support.png"))));
    frmAdviser adviser;
    adviser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&adviser));
    EXPECT_TRUE(adviser.grab().save(QDir(folder).filePath(QStringLiteral("adviser.png"))));
}
