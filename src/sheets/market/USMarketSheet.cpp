// The U.S. market sheet: the 37 indexes of US.dat in their seven sections.
#include "sheets/market/MarketSheets.h"

#include "core/SharedState.h"
#include "core/ui/GridFormat.h"
#include "core/ui/ProgramImages.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/Hosts.h"
#include "platform/runtime/VbError.h"
#include "sheets/market/USIndexList.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

using namespace Sheet;

namespace {

// Background of the whole grid; section title rows are painted white over it.
constexpr quint32 PaleYellow = 0xE8FFFF;

void BuildUS(Build& b)
{
    // USMarket is reloaded from US.dat, so the sheet shows what was last saved there.
    ReadUSMarket();
    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    // Cleared, so that rows 0 and 1 keep nothing of the sheet shown before.
    g->setRedraw(false);
    g->Clear();
    g->setCols(9);
    // Only rows 0 and 1 exist at first. Every list entry is appended after them, so entry i lands
    // on grid row i + 2.
    g->setRows(2);
    g->setGridLines(0);
    g->setBackColor(PaleYellow);
    g->setRowHeight(0, unit);
    SetColumnHeaders(g, {"", "Name", "Symbol", "Time", "Last Trade", "Change", "% Change", "More Information"});

    for (const USIndexEntry& e : USIndexList()) {
        if (!e.symbol) {
            // The leading tab leaves column 0 empty and puts the section title in column 1.
            g->AddItem(QStringLiteral("\t") + QLatin1String(e.text));
            continue;
        }
        const MarketRowRecord& m = USMarket[size_t(e.tableRow)];
        const QString symbol = QLatin1String(e.symbol);
        // The quote address goes in column 8, which is given width 0 below.
        const QString address = HostUrlText(Host::PortalQuote, QStringLiteral("/q?s=") + symbol + QStringLiteral("&d=t"));
        g->AddItem(FlexGridRow({QString(), QLatin1String(e.text), symbol, m.Time, m.LastTrade, m.Change, m.PctChange,
                                m.MoreInfo, address}));
    }
    g->setRowHeight(1, 0);
    SetColumnAlignments(g, {0, 0, 4, 4, 7, 7, 7, 7});

    for (int r = 2; r < g->Rows(); ++r) {
        const QString change = g->TextMatrix(r, 5);
        // A "+" change gets the UP picture and a "-" change the DN picture. Anything else, section
        // title rows included, gets none.
        const QString arrow = change.startsWith(QLatin1Char('+')) ? QStringLiteral("UP")
            : change.startsWith(QLatin1Char('-'))                  ? QStringLiteral("DN")
                                                                   : QString();
        if (!arrow.isEmpty()) {
            Select(g, r, 0);
            g->setCellPicture(LoadResPicture(arrow));
            g->setCellPictureAlignment(4);
        }
        // r - 2 maps the grid row back to its list entry; a null symbol marks a section title.
        if (!USIndexList()[r - 2].symbol) {
            StyleCell(g, r, 1, {.align = 1, .bold = true});
            g->setRowHeight(r, 2 * unit);
            for (int c = 0; c <= 7; ++c)
                StyleCell(g, r, c, {.back = White});
        }
        // Column 2 is blue on every row, section title rows included.
        StyleCell(g, r, 2, {.fore = LinkBlue});
    }
    SetColumnWidths(g, {4, 30, 9, 10, 12, 10, 12, 20, 0});
}

} // namespace

void FG_US()
{
    // There is no cache file and no page read: the sheet is built from the stored table only. Only
    // a missing file gets a message.
    Run({.kind = QStringLiteral("US"),
         .cacheFile = QString(),
         .readsPage = false,
         .hourglass = false,
         .message = [](int number) -> std::optional<QString> {
             if (number == VbErr::FileNotFound)
                 return QStringLiteral("Brixantello do not have US market information");
             return std::nullopt;
         }},
        BuildUS);
}
