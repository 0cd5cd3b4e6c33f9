// The zoom command: draws the sheet shown in the main grid once more, into a new Zoom
// window, by calling the sheet's builder with ZoomMode set.
#pragma once

#include <QString>

#include <functional>

struct ZoomDispatchRow
{
    const char* kind;    // CurrentView that selects the row ("F_": any kind beginning so)
    const char* builder; // the builder's name in the registry
};

// The dispatch table in the order it is searched.
constexpr int ZoomDispatchRows = 29;
const ZoomDispatchRow* ZoomDispatchTable();
// The row for a sheet kind, or null when the kind cannot be zoomed.
const ZoomDispatchRow* FindZoomRow(const QString& kind);

// Builders by name; the argument is the sheet kind (used by the fund lists).
using ZoomBuilder = std::function<void(const QString& kind)>;
void RegisterZoomBuilder(const QString& builderName, ZoomBuilder builder);
bool HasZoomBuilder(const QString& builderName);
void ClearZoomBuilders();

// Opens a Zoom window of the sheet kind in CurrentView. Kinds without a row, or whose
// builder is not registered, do nothing. ZoomMode is 0 again on return in every case.
void Zoom_FG();
