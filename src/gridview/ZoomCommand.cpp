// Zoom dispatch: the table of zoomable sheets and the registry of their builders.
#include "gridview/ZoomCommand.h"

#include "core/SharedState.h"
#include "platform/events/DoEvents.h"

#include <QHash>

namespace {
// Row 0 matches any kind beginning "F_" (so "F_Tech" goes to "FG_Funds"); every other row needs an
// exact match. Keep the "F_" row first, because FindZoomRow and Zoom_FG both find it by its index
// 0.
constexpr ZoomDispatchRow Table[ZoomDispatchRows] = {
    {"F_", "FG_Funds"},          {"Current", "FG_Current"},       {"ABS", "FG_ABS"},
    {"AIS", "FG_AIS"},           {"QR", "FG_QR"},                 {"Call", "FG_Calls"},
    {"Put", "FG_Puts"},          {"IPO_Price", "FG_IPO_Price"},   {"IPO_Gain", "FG_IPO_Gain"},
    {"IPO_Reg", "FG_IPO_Reg"},   {"Coverage", "FG_Coverage"},     {"Downgrade", "FG_Downgrade"},
    {"Upgrade", "FG_Upgrade"},   {"US", "FG_US"},                 {"WM", "FG_WMarket"},
    {"SUP", "FG_SUP"},           {"IT", "FG_IT"},                 {"BRP", "FG_BRP"},
    {"NMR", "FG_NMR"},           {"Split", "FG_Split"},           {"UPH", "FG_UPH"},
    {"IPO_Last", "FG_IPO_Last"}, {"IPO_Loss", "FG_IPO_Loss"},     {"IPO_News", "FG_IPO_News"},
    {"IPO_With", "FG_IPO_With"}, {"Port", "FG_Portfolio_All"},    {"PortLog", "FG_PortfolioLog"},
    {"Profile", "FG_Profile"},   {"Options", "FG_Options"},
};

QHash<QString, ZoomBuilder>& Registry()
{
    // A function-local static, so the registry exists on first use whichever file registers a
    // builder first.
    static QHash<QString, ZoomBuilder> builders;
    return builders;
}
} // namespace

const ZoomDispatchRow* ZoomDispatchTable() { return Table; }

const ZoomDispatchRow* FindZoomRow(const QString& kind)
{
    if (kind.startsWith(QLatin1String("F_")))
        return &Table[0];
    // Starts at 1, since row 0 was decided by the prefix test above.
    for (int i = 1; i < ZoomDispatchRows; ++i)
        if (kind == QLatin1String(Table[i].kind))
            return &Table[i];
    return nullptr;
}

void RegisterZoomBuilder(const QString& builderName, ZoomBuilder builder)
{
    Registry().insert(builderName, std::move(builder));
}

bool HasZoomBuilder(const QString& builderName) { return Registry().contains(builderName); }

void ClearZoomBuilders() { Registry().clear(); }

void Zoom_FG()
{
    const ZoomDispatchRow* row = FindZoomRow(CurrentView);
    if (!row)
        return;
    // A name with no registered builder gives an empty std::function, which the test below turns
    // away.
    const ZoomBuilder builder = Registry().value(QLatin1String(row->builder));
    if (!builder)
        return;
    // A copy, so the builder's argument stays fixed even if the builder changes CurrentView while
    // it runs.
    const QString kind = CurrentView;
    ZoomMode = -1;
    try {
        builder(kind);
    } catch (...) {
        // Reset before rethrowing, so ZoomMode is 0 on return whether or not the builder throws.
        ZoomMode = 0;
        throw;
    }
    // A builder put off until another build ends keeps the flag with its request; the next
    // sheet must still go to the main grid.
    ZoomMode = 0;
    // Pending events are processed after every zoomed sheet except the fund lists.
    if (row != &Table[0])
        DoEvents();
}
