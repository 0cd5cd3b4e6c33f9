// The upgrade window's links.
#include "settings_Fixture.h"

#include "core/settings/LinkLabel.h"
#include "core/settings/frmUpgrade.h"
#include "platform/Shell.h"

#include <QGroupBox>
#include <QtTest/QTest>

using SettingsUpgradeWindow = SettingsFixture;

TEST_F(SettingsUpgradeWindow, LinksOpenTheProductPagesOrGoBackToTheSettings)
{
    // Stored before the first window is shown; the same value is stored in the version-check test
    // before the upgrade window is opened.
    Store("Prompt", "0");
    struct Case
    {
        int link;
        QString opened;
    };
    const QList<Case> cases = {{1, "/brixantello.htm"}, {2, "/brixantello.htm#download"}};
    for (const Case& c : cases) {
        // A fresh recorder for each case, so Opened() holds only what this case's single click
        // opened.
        ShellRecorder shell;
        frmUpgrade* w = ShowUpgradeWindow();
        QTest::mouseClick(w->lblNav[size_t(c.link)], Qt::LeftButton);
        ASSERT_EQ(shell.Opened().size(), 1);
        EXPECT_TRUE(shell.Opened()[0].startsWith("http://")) << shell.Opened()[0].toStdString();
        EXPECT_TRUE(shell.Opened()[0].endsWith(c.opened)) << shell.Opened()[0].toStdString();
        EXPECT_FALSE(w->isVisible());
    }

    // "Start Download" cannot be clicked.
    ShellRecorder shell;
    frmUpgrade* w = ShowUpgradeWindow();
    // Link 0 takes no click here: the window stays shown and nothing is opened.
    QTest::mouseClick(w->lblNav[0], Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(shell.Opened().isEmpty());

    // "Close" brings the settings window back on the page stored last.
    Store("FrmNav", "4");
    // The page number is stored just before the click, so the reopened settings window is expected
    // to show frm[4].
    QTest::mouseClick(w->lblNav[3], Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(OptionsWindowLoaded());
    EXPECT_TRUE(OptionsWindow()->isVisible());
    EXPECT_TRUE(OptionsWindow()->frm[4]->isVisible());
}
