// The four research windows.
#include "Shots.h"
#include "WebToolsFixture.h"

#include "webtools/BigChart.h"
#include "webtools/Scr.h"
#include "webtools/TechGraph.h"

#include <QRadioButton>
#include <QtTest/QTest>

using ResearchWindowShots = WebToolsTest;

TEST_F(ResearchWindowShots, FourWindows)
{
    // The screening window is shot with option 3 of its PEG choice clicked.
    Scr *screen = ScreenWindow();
    screen->Option(Scr::PEG, 3)->click();
    // The windows and the picture names go together by index.
    QWidget *windows[] = {screen, ShowBigChart(nullptr), ShowTechGraph(nullptr), ShowReuters(nullptr, QStringLiteral("IBM"))};
    const char *names[] = {"scr.png", "bigchart.png", "techgraph.png", "reuters.png"};
    for (int i = 0; i < 4; ++i) {
        windows[i]->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i]));
        EXPECT_TRUE(SaveShot(windows[i], QLatin1String(names[i])));
    }
}
