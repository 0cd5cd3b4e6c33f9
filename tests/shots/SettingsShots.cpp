// The settings window's six pages and the upgrade window.
#include "Shots.h"
#include "settings_Fixture.h"

#include "core/settings/frmUpgrade.h"

#include <QtTest/QTest>

using SettingsShots = SettingsFixture;

TEST_F(SettingsShots, SixPagesAndTheUpgradeWindow)
{
    // The settings window is shown once and then switched through its pages.
    Options* w = OptionsWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Pages 0 to 5 go to options0.png up to options5.png.
    for (int page = 0; page < 6; ++page) {
        w->lblNav_Click(page);
        EXPECT_TRUE(SaveShot(w, QStringLiteral("options%1.png").arg(page)));
    }
    // The upgrade window is shot last.
    frmUpgrade* upgrade = ShowUpgradeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(upgrade));
    EXPECT_TRUE(SaveShot(upgrade, QStringLiteral("upgrade.png")));
}
