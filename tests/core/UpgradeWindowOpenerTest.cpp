// The upgrade window's product page while the desktop's opener still works: the user's Close
// meanwhile finds the window already on its way out, and the box for the address no
// program opened still comes.
#include "FakeOpener.h"
#include "WaitFor.h"
#include "settings_Fixture.h"

#include "core/settings/LinkLabel.h"
#include "core/settings/frmUpgrade.h"
#include "platform/MsgBox.h"

#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

using UpgradeWindowOpener = SettingsFixture;

TEST_F(UpgradeWindowOpener, MoreInformationThenCloseWhileTheOpenerWorks)
{
    Store("Prompt", "0");
    FakeOpener opener(3, "sleep 0.5");
    MsgBoxScript boxes;
    QPointer<frmUpgrade> w = ShowUpgradeWindow();
    QTimer::singleShot(100, [w] {
        if (w)
            QTest::mouseClick(w->lblNav[3], Qt::LeftButton);
    });
    QTest::mouseClick(w->lblNav[1], Qt::LeftButton);
    WAIT_TRUE(w.isNull());
    WAIT_TRUE(NoOpenerAtWork());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("/brixantello.htm could not be opened")))
        << boxes.Calls()[0].prompt.toStdString();
}
