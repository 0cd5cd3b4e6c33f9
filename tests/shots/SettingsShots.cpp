// Pictures of the settings window's six pages and the upgrade window for a person to
// look at: written only when BRIX_SHOTS_DIR names a folder (run under Xvfb).
#include "settings_Fixture.h"

#include "core/settings/frmUpgrade.h"

#include <QDir>
#include <QPixmap>
#include <QtTest/QTest>

using SettingsShots = SettingsFixture;

TEST_F(SettingsShots, SixPagesAndTheUpgradeWindow)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOTS_DIR not set";
    QDir().mkpath(folder);
    Options* w = OptionsWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (int page = 0; page < 6; ++page) {
        w->lblNav_Click(page);
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(QStringLiteral("options%1.png").arg(page))));
    }
    frmUpgrade* upgrade = ShowUpgradeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(upgrade));
    EXPECT_TRUE(upgrade->grab().save(QDir(folder).filePath(QStringLiteral("upgrade.png"))));
}
