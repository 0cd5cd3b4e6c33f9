// The frame every sheet builder runs in: one build at a time, busy pointer, CurrentView,
// the target grid (main grid or a new Zoom window's), the cache page read whole, one yield,
// the builder's own steps, the Zoom step, the failure messages and the exit steps.
#pragma once

#include "platform/controls/FlexGrid.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class frmZoom;

namespace Sheet {

// The message a builder shows for a failure number; nullopt shows nothing.
using MessageRule = std::function<std::optional<QString>(int errorNumber)>;

struct SheetSetup
{
    QString kind;                   // stored in CurrentView
    QString cacheFile;              // cache file suffix after the symbol ("_ABS.Sh")
    QString fixedPage = QString();  // or, when set, a fixed page of Cache/DataSheet ("UpDown.Sh")
    bool readsPage = true;          // false: no page is read, and no yield before the body
    bool zooms = true;              // honours ZoomMode and sets TargetGrid
    bool hourglass = true;          // shows the busy pointer for the build
    bool needsSymbol = false;       // ends right after CurrentView when no stock is current
    MessageRule message;
};

class Build
{
public:
    FlexGrid* Grid() const { return m_grid; }
    // The cache page, read whole (empty when missing or unreadable).
    QString& Page() { return m_page; }
    // Row height unit of the main window, in twips.
    int Unit() const;
    // Freezes the target grid's window until UnlockGrid or the end of the build.
    void LockGrid();
    void UnlockGrid();
    // Ends the build without a sheet, showing the text in the main grid.
    [[noreturn]] void NoData(const QString& message);

private:
    friend bool Run(const SheetSetup&, const std::function<void(Build&)>&);
    QPointer<FlexGrid> m_grid; // a Zoom window's grid may go while the build yields
    QString m_page;
    std::function<void()> m_unlock;
};

// Runs one build; false when it ended without a sheet (message, failure, or put off until
// the build still running has ended, see AfterBuild).
bool Run(const SheetSetup& setup, const std::function<void(Build&)>& body);

// The current stock's cache page with that suffix, read whole; empty when missing.
QString ReadStockPage(const QString& suffix);

// True while a build runs (it may be yielding to the event loop).
bool Building();
// Runs `action` once the running build has ended (at once when none runs). A selection the
// user makes while a build yields waits for it, and so does a build asked for then; the
// latest such request replaces earlier ones.
void AfterBuild(std::function<void()> action);

// The usual message rule: errors 5 and 53 show `missing`, others `other` (nullopt: none).
MessageRule MissingOr(std::function<QString()> missing, std::optional<QString> other = std::nullopt);
// "Brixantello do not have additional information for " and the stock's display name.
QString NoInformationMessage();

} // namespace Sheet
