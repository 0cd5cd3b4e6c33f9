/*
 * Turns the report-menu table into Qt pop-up menus. Each action keeps its index and, when
 * triggered, passes it to RunReportMenuItem with the view and CurrentSymbol of that moment.
 * Enabled states are recomputed on every aboutToShow. The main Reports menu is kept in a static
 * QPointer and rebuilt when it is gone or another parent asks.
 */
#include "reports/ReportMenuPopup.h"

#include "core/SharedState.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

QMenu *CreateReportMenu(ReportMenuKind menu, std::function<QString()> view, QWidget *parent,
                        const QString &itemName)
{
    auto *m = new QMenu(parent);
    const QList<ReportMenuItem> items = ReportMenuItems(menu);
    QList<QAction *> actions;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction *action = m->addAction(items[i].caption);
        action->setObjectName(QStringLiteral("%1(%2)").arg(itemName).arg(i));
        // Stays disabled until the first aboutToShow sets the real state.
        action->setEnabled(false);
        QObject::connect(action, &QAction::triggered, m, [menu, view, i] {
            RunReportMenuItem(menu, int(i), view ? view() : QString(), CurrentSymbol);
        });
        actions.append(action);
    }
    QObject::connect(m, &QMenu::aboutToShow, m, [menu, view, actions] {
        // One flag per item of the same table, so indexes line up with actions.
        const QList<bool> enabled = ReportMenuEnabled(menu, view ? view() : QString());
        for (qsizetype i = 0; i < actions.size(); ++i)
            actions[i]->setEnabled(enabled[i]);
    });
    return m;
}

QMenu *MainReportsMenu(QWidget *parent)
{
    // QPointer turns null when the parent deletes the menu, which forces a new one.
    static QPointer<QMenu> menu;
    if (!menu || menu->parent() != parent) {
        menu = CreateReportMenu(ReportMenuKind::Main, [] { return CurrentView; }, parent);
        menu->setObjectName(QStringLiteral("mnuReports"));
        menu->setTitle(QStringLiteral("Reports"));
    }
    return menu;
}

void PopupReportsMenu(QWidget *parent, const QPoint &globalPos)
{
    MainReportsMenu(parent)->popup(globalPos);
}
