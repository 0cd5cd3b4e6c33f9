// The first-run windows: the network settings, the questionnaire that follows them, the
// compose, support and adviser windows.
#include "FirstRunFixture.h"
#include "Shots.h"

#include "messaging/Thanks.h"
#include "messaging/adviser/frmAdviser.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"

#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

using FirstRunShots = FirstRunFixture;

// The close button is pressed before the questionnaire is looked for: the test expects a Thanks
// window to be open after that click, and ASSERT_NE stops it if OpenWindow finds none.
TEST_F(FirstRunShots, NetworkSettingsAndQuestionnaire)
{
    NetSetting* settings = ShowNetSetting();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_TRUE(SaveShot(settings, QStringLiteral("netsetting.png")));
    settings->cmdclose->click();
    Thanks* thanks = OpenWindow<Thanks>();
    ASSERT_NE(thanks, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(thanks));
    EXPECT_TRUE(SaveShot(thanks, QStringLiteral("thanks.png")));
}

TEST_F(FirstRunShots, MailAndAdviserWindows)
{
    // Both values are stored before any of the three windows is created, so a window that reads
    // them while it is built already sees them.
    Store(QStringLiteral("Email"), QStringLiteral("user@example.org"));
    Store(QStringLiteral("EmailServer"), QStringLiteral("mail.example.net"));
    QFile tip(dir.filePath(QStringLiteral("Tip.Sh")));
    ASSERT_TRUE(tip.open(QIODevice::WriteOnly));
    // The tip file is laid out as a raw HTTP reply: status line, header, blank line, then the text
    // lines, each ended by CRLF.
    tip.write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nThis week Brixantello looks at utilities:\r\n"
              "steady dividends, low debt.\r\nWatch the rates.\r\n\r\n");
    tip.close();

    frmEmail email;
    // The compose window is shot with preset 2 applied, not blank.
    email.ApplyPreset(2);
    email.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&email));
    EXPECT_TRUE(SaveShot(&email, QStringLiteral("compose.png")));
    frmSupport support;
    support.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&support));
    EXPECT_TRUE(SaveShot(&support, QStringLiteral("support.png")));
    frmAdviser adviser;
    adviser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&adviser));
    EXPECT_TRUE(SaveShot(&adviser, QStringLiteral("adviser.png")));
}
