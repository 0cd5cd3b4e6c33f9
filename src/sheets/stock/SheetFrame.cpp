// The sheet build frame and its exit guarantees.
#include "sheets/stock/SheetFrame.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "gridview/frmZoom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/WindowUpdateLock.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/GridMessage.h"
#include "stocks/Stock.h"

#include <QPointer>
#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <utility>

namespace Sheet {

namespace {

constexpr int PointerDefault = 0;
constexpr int PointerHourglass = 11;

bool g_building = false;

// Thrown by Build::NoData: a page the builder judged empty, shown as its message.
struct NoDataStop
{
    QString message;
};

FlexGrid* MainGrid()
{
    return Host() ? Host()->FG() : nullptr;
}

void SetPointer(int pointer)
{
    if (Host())
        Host()->SetMousePointer(pointer);
}

} // namespace

int Build::Unit() const
{
    return Host() ? Host()->RowHeightUnit : 240;
}

void Build::LockGrid()
{
    if (m_unlock)
        return;
    auto lock = std::make_shared<WindowUpdateLock>(m_grid);
    m_unlock = [lock] { lock->Release(); };
}

void Build::UnlockGrid()
{
    if (m_unlock) {
        m_unlock();
        m_unlock = nullptr;
    }
}

void Build::NoData(const QString& message)
{
    throw NoDataStop{message};
}

QString ReadStockPage(const QString& suffix)
{
    // A symbol that cannot name a file reads like a missing page.
    const std::optional<QString> path = StockCachePath(CurrentSymbol, suffix);
    return path ? ReadFileText(*path) : QString();
}

bool Building()
{
    return g_building;
}

namespace {
std::function<void()> g_afterBuild;
}

void AfterBuild(std::function<void()> action)
{
    if (!g_building) {
        action();
        return;
    }
    g_afterBuild = std::move(action);
}

QString NoInformationMessage()
{
    return QStringLiteral("Brixantello do not have additional information for ") + CurrentStockName();
}

MessageRule MissingOr(std::function<QString()> missing, std::optional<QString> other)
{
    return [missing = std::move(missing), other](int number) -> std::optional<QString> {
        if (number == VbErr::InvalidCall || number == VbErr::FileNotFound)
            return missing();
        return other;
    };
}

bool Run(const SheetSetup& setup, const std::function<void(Build&)>& body)
{
    // A build yields to the event loop; a second one started from there would draw into
    // the same grid half-way through, so it waits for the running one to end (a Zoom keeps
    // its flag). A later request replaces it, as a later tree click does.
    if (g_building) {
        AfterBuild([setup, body, zoomMode = ZoomMode] {
            ZoomMode = zoomMode;
            Run(setup, body);
        });
        return false;
    }
    g_building = true;

    if (setup.hourglass)
        SetPointer(PointerHourglass);
    CurrentView = setup.kind;

    Build build;
    QPointer<frmZoom> zoom;
    bool built = false;
    bool shown = false;

    if (setup.needsSymbol && CurrentSymbol.isEmpty()) {
        g_building = false;
        return false;
    }

    try {
        if (setup.zooms) {
            if (ZoomMode == -1) {
                zoom = new frmZoom(); // takes CurrentView as its kind
                TargetGrid = zoom->FG();
            } else {
                TargetGrid = MainGrid();
            }
            build.m_grid = TargetGrid;
        } else {
            build.m_grid = MainGrid();
        }
        if (!build.m_grid)
            RaiseError(VbErr::ObjectNotSet, QStringLiteral("Sheet"));

        if (setup.readsPage) {
            build.m_page = setup.fixedPage.isEmpty() ? ReadStockPage(setup.cacheFile)
                                                     : ReadFileText(CachePath(setup.fixedPage));
            DoEvents();
        }

        body(build);
        built = true;

        build.UnlockGrid();
        build.m_grid->setRedraw(true);
        if (!Gone(zoom)) {
            zoom->ShowOwned(MainGrid() ? MainGrid()->window() : nullptr);
            shown = true;
            DoEvents();
            ZoomMode = 0;
        }
    } catch (const NoDataStop& stop) {
        ShowGridMessage(stop.message);
    } catch (const VbError& e) {
        // The builder's own rule picks the message by the number as raised: a cell beyond
        // the grid is one of its "other" failures, never a missing page. Where that rule
        // shows nothing, the rows written so far stay; otherwise the message replaces them.
        if (setup.message) {
            if (const std::optional<QString> text = setup.message(e.Number))
                ShowGridMessage(*text);
        }
    }

    // Exit steps, on every path: drawing and the window lock come back, the pointer is
    // restored, no zoom request outlives the build and an unshown Zoom window goes away.
    build.UnlockGrid();
    if (build.m_grid)
        build.m_grid->setRedraw(true);
    if (FlexGrid* fg = MainGrid())
        fg->setRedraw(true);
    if (setup.hourglass)
        SetPointer(PointerDefault);
    ZoomMode = 0;
    if (zoom && !shown) {
        if (TargetGrid == zoom->FG())
            TargetGrid = nullptr;
        delete zoom.data();
    }
    g_building = false;
    if (g_afterBuild) // from the event loop, after the caller of this build has finished
        QTimer::singleShot(0, qApp, [action = std::exchange(g_afterBuild, nullptr)] { action(); });
    return built;
}

} // namespace Sheet
