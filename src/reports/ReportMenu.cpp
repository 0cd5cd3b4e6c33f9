/*
 * Builds both report menus from one table. ReportMenuItems takes each entry's main or zoom caption
 * and skips a null one; only XML lacks a zoom caption, and it is last, so the first 16 indexes
 * mean the same entry in both menus and Zoom simply has one item fewer. ReportMenuEnabled and
 * RunReportMenuItem rebuild the same list, so an index names the same entry in all three
 * functions. Index 0 is the HTML report, chosen by sheet kind; every other index exports its
 * style.
 */
#include "reports/ReportMenu.h"

#include "reports/Reports.h"

#include <utility>

namespace {

// One menu item per row, in menu order; style goes to Reports::Export for every item but the
// first.
struct Entry
{
    const char *main;
    const char *zoom;   // null: not in the Zoom menu
    int style;
};

// Each caption writes what it names: "Tab Delimited Text" the tab-separated style 1 and
// "Comma Delimited Text" the comma-separated style 0.
const Entry kEntries[] = {
    {"HTML", "HTML", -1},
    {"Tab Delimited Text", "Tab Delimited Text", 1},
    {"Comma Delimited Text", "Comma Delimited Text", 0},
    {"Quicken Pre 5.0", "Quicken Pre 5.0", 2},
    {"Quicken  5.0 Or Later", "Quicken 5.0 or Later", 3},
    {"MetaStock", "Meta Stock", 4},
    {"Quote Link", "Quote Link", 5},
    {"Prodigy Quotetrack", "Prodigy Quotertrack", 6},
    {"Excel", "Excel", 7},
    {"Microsoft Money", "Microsoft Money", 8},
    {"Access ", "Access", 9},
    {"Word", "Word", 10},
    {"Oracle", "Oracle", 11},
    {"SQL Server", "SQL Server", 12},
    {"Microsoft Mail", "Microsoft Mail", 13},
    {"Clipboard", "Clipboard", 14},
    {"XML", nullptr, 15},
};

// The sheet kinds that have a per-stock HTML report; the same names key the ops table below and
// kReports in Reports.cpp.
const char *const kStockKinds[] = {"ABS", "AIS", "QR", "IT", "EC", "ER", "EH", "EG", "Call", "Put"};

// True for a per-stock kind, except QR in the Zoom menu, so a Zoom window on a QR sheet offers no
// HTML report.
bool IsStockKind(ReportMenuKind menu, const QString &view)
{
    for (const char *kind : kStockKinds)
        if (view == QLatin1String(kind))
            return !(menu == ReportMenuKind::Zoom && view == QLatin1String("QR"));
    return false;
}
} // namespace

QList<ReportMenuItem> ReportMenuItems(ReportMenuKind menu)
{
    QList<ReportMenuItem> items;
    for (const Entry &e : kEntries) {
        const char *caption = menu == ReportMenuKind::Main ? e.main : e.zoom;
        if (caption)
            items.append({QLatin1String(caption), e.style});
    }
    return items;
}

QList<bool> ReportMenuEnabled(ReportMenuKind menu, const QString &view)
{
    const QList<ReportMenuItem> items = ReportMenuItems(menu);
    // Every flag starts false, so an empty or unknown view enables nothing.
    QList<bool> enabled(items.size(), false);
    if (view == QLatin1String("Current")) {
        // On the current prices sheet, items with styles below 8 (HTML's -1 included), the
        // clipboard 14 and XML 15 are enabled; styles 8..13 stay off.
        for (qsizetype i = 0; i < items.size(); ++i)
            enabled[i] = items[i].style < 8 || items[i].style == 14 || items[i].style == 15;
    } else if (IsStockKind(menu, view)) {
        // A per-stock sheet enables only item 0, its HTML report.
        enabled[0] = true;
    }
    return enabled;
}

QString HtmlReportKind(ReportMenuKind menu, const QString &view)
{
    if (view == QLatin1String("Current") || IsStockKind(menu, view))
        return view;
    return {};
}

void RunReportMenuItem(ReportMenuKind menu, int index, const QString &view, const QString &symbol)
{
    const QList<ReportMenuItem> items = ReportMenuItems(menu);
    // An index past the end, such as 16 on the Zoom menu, does nothing.
    if (index < 0 || index >= items.size())
        return;
    Reports reports;
    // Every item after the first exports its style whatever the view or symbol; the enabled flags
    // are not checked here.
    if (index > 0) {
        reports.Export(items[index].style);
        return;
    }
    const QString kind = HtmlReportKind(menu, view);
    if (kind == QLatin1String("Current")) {
        reports.H_Current();
        return;
    }
    // A per-stock report needs both a known kind and a symbol; otherwise the click does nothing.
    if (kind.isEmpty() || symbol.isEmpty())
        return;
    using Op = void (Reports::*)(const QString &);
    // Kind names are distinct, so at most one member runs for a click.
    static const std::pair<const char *, Op> ops[] = {
        {"AIS", &Reports::H_AIS}, {"ABS", &Reports::H_ABS}, {"Call", &Reports::H_Calls}, {"Put", &Reports::H_Puts},
        {"IT", &Reports::H_IT},   {"EC", &Reports::H_EC},   {"ER", &Reports::H_ER},      {"EH", &Reports::H_EH},
        {"EG", &Reports::H_EG},   {"QR", &Reports::H_QR}};
    for (const auto &[name, op] : ops)
        if (kind == QLatin1String(name))
            (reports.*op)(symbol);
}
