// The report menus as one table, without widgets: the main window's "Reports" menu and a
// Zoom window's "Export" menu. Per menu: its captions, what each item does, which items a
// sheet kind enables, and the HTML report of item 0.
#pragma once

#include <QList>
#include <QString>

enum class ReportMenuKind { Main, Zoom };

struct ReportMenuItem
{
    QString caption;
    int style;   // export style of the item; -1 for item 0, the HTML report
};

QList<ReportMenuItem> ReportMenuItems(ReportMenuKind menu);
// One flag per item of the menu for the sheet kind on show (compared exactly).
QList<bool> ReportMenuEnabled(ReportMenuKind menu, const QString &view);
// The per-stock report kind that item 0 writes for the sheet kind ("ABS", "Call" ...), or
// "" when it writes none; "Current" gives the current prices page.
QString HtmlReportKind(ReportMenuKind menu, const QString &view);

// Runs item `index` of the menu: the HTML report of the sheet kind (per-stock reports only
// when symbol is not empty) or the item's export.
void RunReportMenuItem(ReportMenuKind menu, int index, const QString &view, const QString &symbol);
