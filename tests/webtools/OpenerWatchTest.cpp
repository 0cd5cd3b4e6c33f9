// The research windows and a grid's link cells while the desktop's opener still works: the
// window the user closes meanwhile is gone without harm, and the box for an address no
// program opened still comes.
#include "FakeOpener.h"
#include "WaitFor.h"
#include "WebToolsFixture.h"
#include "core/SharedState.h"
#include "core/WebLinks.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"
#include "webtools/BigChart.h"
#include "webtools/Reuters.h"
#include "webtools/TechGraph.h"
#include "webtools/WebTools.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class OpenerWatchTest : public ResearchWindowTest
{
protected:
    // The opener takes a while and then finds no program; `close` is what the user does
    // meanwhile.
    static void CloseWhileTheOpenerWorks(QWidget *window, const std::function<void()> &open,
                                         const std::function<void(QWidget *)> &close, const QString &address)
    {
        FakeOpener opener(3, "sleep 0.5");
        MsgBoxScript boxes;
        QPointer<QWidget> alive(window);
        QTimer::singleShot(100, [alive, close] {
            if (alive)
                close(alive);
        });
        open();
        WAIT_TRUE(alive.isNull());
        WAIT_TRUE(NoOpenerAtWork());
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(address + QLatin1Char(' ')))
            << boxes.Calls()[0].prompt.toStdString();
    }
};

// Query, then Cancel while the opener starts a browser.
TEST_F(OpenerWatchTest, QueryThenCancelInEachResearchWindow)
{
    {
        SCOPED_TRACE("Technical Graphs");
        TechGraph *w = ShowTechGraph(nullptr);
        CloseWhileTheOpenerWorks(
            w, [w] { w->cmdQuery->click(); },
            [](QWidget *window) { static_cast<TechGraph *>(window)->cmdCancel->click(); }, w->GraphQueryAddress());
    }
    {
        SCOPED_TRACE("Charts");
        BigChart *w = ShowBigChart(nullptr);
        CloseWhileTheOpenerWorks(
            w, [w] { w->cmdQuery->click(); },
            [](QWidget *window) { static_cast<BigChart *>(window)->cmdCancel->click(); }, w->ChartQueryAddress());
    }
    {
        SCOPED_TRACE("Headlines");
        Reuters *w = ShowReuters(nullptr, QStringLiteral("IBM"));
        CloseWhileTheOpenerWorks(
            w, [w] { w->cmdQuery->click(); },
            [](QWidget *window) { static_cast<Reuters *>(window)->cmdCancel->click(); }, w->QueryAddress());
    }
}

// A link cell clicked, then its window closed (Esc in a Zoom window): the grid finishes its
// own handling of the click before anything else runs.
TEST_F(OpenerWatchTest, ALinkCellThenTheGridsWindowClosed)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new FlexGrid(window);
    (new QVBoxLayout(window))->addWidget(grid);
    grid->setRows(4);
    grid->setCols(10);
    grid->setTextMatrix(2, 1, QStringLiteral("IBM"));
    QObject::connect(grid, &FlexGrid::Click, grid, [grid] { GridLinkClick(grid, QStringLiteral("Coverage")); });
    window->resize(900, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QString address = GridLink(QStringLiteral("Coverage"), 4, 2, [](int c) {
                                return c == 1 ? QStringLiteral("IBM") : QString();
                            }).Address;
    ASSERT_TRUE(address.startsWith(QStringLiteral("http://")));
    CloseWhileTheOpenerWorks(
        window,
        [grid] {
            const QPoint at = grid->CellCenter(2, 4);
            QWidget *cell = grid->childAt(at);
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->mapFrom(grid, at));
        },
        [](QWidget *w) { w->close(); }, address);
}

} // namespace
