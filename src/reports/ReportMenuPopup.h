// The report menus as pop-ups: one item per row of the table with its caption, enabled
// states set each time the menu is about to show, each click run from the table.
#pragma once

#include "reports/ReportMenu.h"

#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// A new menu for `menu`; view gives the sheet kind to decide by at the time of showing and
// of a click. The per-stock reports take CurrentSymbol at the time of the click. Items are
// named itemName + "(i)".
QMenu *CreateReportMenu(ReportMenuKind menu, std::function<QString()> view, QWidget *parent,
                        const QString &itemName = QStringLiteral("mnuReport"));

// The main window's "Reports" menu (made once, owned by parent), shown at globalPos.
QMenu *MainReportsMenu(QWidget *parent);
void PopupReportsMenu(QWidget *parent, const QPoint &globalPos);
