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
