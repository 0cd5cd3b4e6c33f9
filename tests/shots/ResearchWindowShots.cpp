// Pictures of the four research windows for a person to look at: written only when
// BRIX_SHOTS_DIR names a folder (run under Xvfb).
#include "WebToolsFixture.h"

#include "webtools/BigChart.h"
#include "webtools/Scr.h"
#include "webtools/TechGraph.h"

#include <QDir>
#include <QRadioButton>
#include <QtTest/QTest>

using WebToolsShots = WebToolsTest;

TEST_F(WebToolsShots, FourWindows)
{
    const QString folder = qEnvironmentVariable("BRIX_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "BRIX_SHOTS_DIR not set";
    QDir().mkpath(folder);
    Scr *screen = ScreenWindow();
    screen->Option(Scr::PEG, 3)->click();
    QWidget *windows[] = {screen, ShowBigChart(nullptr), ShowTechGraph(nullptr), ShowReuters(nullptr, QStringLiteral("IBM"))};
    const char *names[] = {"scr.png", "bigchart.png", "techgraph.png", "reuters.png"};
    for (int i = 0; i < 4; ++i) {
        windows[i]->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i]));
        EXPECT_TRUE(windows[i]->grab().save(QDir(folder).filePath(QLatin1String(names[i]))));
    }
}
