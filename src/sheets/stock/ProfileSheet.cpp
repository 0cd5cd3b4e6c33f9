// Company profile: the passage of the profile page between its first "hr" and the next
// "<hr", shown as one tall text cell, and as the tree's tool tip.
#include "sheets/stock/StockSheets.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/VbString.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"
#include "stocks/Stock.h"

using namespace Sheet;

namespace {

// The profile passage; a page without "hr", or without "<hr" after it, fails as error 5.
QString ProfilePassage(const QString& page)
{
    const qsizetype start = Find(page, QStringLiteral("hr"));
    const qsizetype end = Find(page, QStringLiteral("<hr"), start);
    return Take(page, start, end);
}

void BuildProfile(Build& b)
{
    QString passage = ReplaceChain(ProfilePassage(b.Page()), {{"\b", ""}, {"\t", ""}, {"\n", ""}, {"\r", ""}});
    passage.replace(QStringLiteral(". "), QStringLiteral("\r\n"));

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    g->setRedraw(false);
    b.LockGrid();
    g->Clear();
    g->setRows(2);
    g->setCols(3);
    g->setRowHeight(0, unit);
    g->setBackColor(White);
    g->setGridLines(0);

    const QString text = Trim(StripTags(passage, false, true, false));
    if (!text.isEmpty())
        g->setTextMatrix(1, 1, text);

    g->setRowHeight(0, unit);
    g->setRowHeight(1, 7 * unit);
    SetColumnAlignments(g, {0});
    for (int r = 0; r < 2; ++r)
        StyleRow(g, r, {.back = White});
    StyleCell(g, 0, 1, {.align = 4, .bold = true, .textStyle = 3, .underline = false, .fontWidth = 4});
    StyleCell(g, 1, 1, {.align = 1, .fore = 0x404040});
    SetColumnWidths(g, {1, 97, 1});
    SetColumnHeaders(g, {QString(), CurrentStockName() + QStringLiteral(" (") + CurrentSymbol + QStringLiteral(") Profile")});
}

} // namespace

void FG_Profile()
{
    Run({.kind = QStringLiteral("Profile"),
         .cacheFile = CacheSuffix::P,
         .message = MissingOr(NoInformationMessage, QString())},
        BuildProfile);
}

QString GetProfileTip()
{
    if (CurrentSymbol.isEmpty())
        return {};
    try {
        // Read as lines joined with nothing between them: every CR LF or lone CR goes;
        // a lone LF stays until after the cut.
        QString page = ReplaceChain(ReadStockPage(CacheSuffix::P), {{"\r\n", ""}, {"\r", ""}});
        DoEvents();
        QString passage = ProfilePassage(page);
        passage.remove(QChar('\n'));
        return Trim(StripTags(passage, false, true, false));
    } catch (const VbError&) {
        return {};
    }
}
