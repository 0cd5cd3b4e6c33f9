// A menu item's accessibility: read as Qt reads it, pressed only where a user could click it.
#include "platform/access/MenuItemAccess.h"

#include "platform/access/AccessGate.h"
#include "platform/controls/ActionHolder.h"
#include "platform/events/AfterTheCall.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

// The menu or menu bar that shows the item: of those holding it, an open one first.
QWidget *OwnerOf(QAction *action)
{
    return ShownHolderOf(action, [action](const QWidget *w) {
        return (qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w)) && w->actions().contains(action);
    });
}

// A caption as the menu shows it: the mark of the access key dropped, "&&" shown as "&".
QString Shown(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit MenuItemInterface(QAction *action) : m_action(action) {}

    bool isValid() const override { return m_action && Owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        for (const QWidget *w = Owner(); w; w = w->parentWidget())
            if (QWindow *handle = w->windowHandle())
                return handle;
        return nullptr;
    }

    // A submenu's item has the submenu as its one child.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Owner()); }
    int childCount() const override { return Submenu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && Submenu() ? QAccessible::queryAccessibleInterface(Submenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && Submenu() && child->object() == Submenu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return QString();
        if (t == QAccessible::Name)
            return Shown(m_action->text());
        if (t == QAccessible::Accelerator) {
            const QKeySequence key = m_action->shortcut().isEmpty() ? QKeySequence::mnemonic(m_action->text())
                                                                    : m_action->shortcut();
            return key.toString(QKeySequence::NativeText);
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const QWidget *own = Owner();
        QRect box;
        if (!own)
            return box;
        if (const auto *menu = qobject_cast<const QMenu *>(own))
            box = menu->actionGeometry(m_action);
        else if (const auto *bar = qobject_cast<const QMenuBar *>(own))
            box = bar->actionGeometry(m_action);
        return box.isNull() ? box : box.translated(own->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QWidget *own = Owner();
        if (!own) {
            s.invisible = s.disabled = true;
            return s;
        }
        if (!own->isVisible() || !m_action->isVisible())
            s.invisible = true;
        if (const auto *menu = qobject_cast<const QMenu *>(own))
            s.focused = menu->activeAction() == m_action;
        else if (const auto *bar = qobject_cast<const QMenuBar *>(own))
            s.focused = bar->activeAction() == m_action;
        s.hotTracked = own->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, own);
        // Greyed for the screen reader where a click would do nothing: a locked window's
        // item as well as one the program disabled.
        s.disabled = m_action->isSeparator() || !m_action->isEnabled() || !own->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // The press runs the item, and the show-menu action opens or closes a submenu, each only
    // where a user could click the item: offered only there (the bus's bridge answers an
    // action true only when the names hold it, so a press of an item no click reaches, one of
    // a closed menu, fails), judged when the call comes and again when it is carried out,
    // right after the call (platform/events/AfterTheCall.h), so that a command that asks a box
    // or runs a loop leaves the screen reader its answer first.
    QStringList actionNames() const override
    {
        if (!Clickable(m_action))
            return {};
        return {Submenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        RunAfterTheCall(OwnerOf(m_action), [action = m_action, name] {
            if (Clickable(action))
                Act(action, name);
        });
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QWidget *Owner() const { return m_action ? OwnerOf(m_action) : nullptr; }
    QMenu *Submenu() const { return m_action ? m_action->menu() : nullptr; }

    // What a user can click: an item shown and enabled, in a menu a click reaches: one that is
    // open (a pop-up menu opens only where the program's way to it is enabled) and acts (a
    // menu of a window locked under a box, closing, or disabled by the program does not).
    static bool Clickable(QAction *action)
    {
        const QWidget *own = action ? OwnerOf(action) : nullptr;
        return own && !action->isSeparator() && action->isEnabled() && action->isVisible() && UserCouldReach(own);
    }

    static void Act(QAction *action, const QString &name)
    {
        if (name == pressAction()) {
            action->trigger();
            return;
        }
        QMenu *submenu = action->menu();
        if (name != showMenuAction() || !submenu)
            return;
        QWidget *own = OwnerOf(action);
        if (submenu->isVisible())
            submenu->hide();
        else if (auto *menu = qobject_cast<QMenu *>(own))
            menu->setActiveAction(action);
        else if (auto *bar = qobject_cast<QMenuBar *>(own))
            bar->setActiveAction(action);
    }

    QPointer<QAction> m_action;
};

} // namespace

QAccessibleInterface *MenuItemAccess(const QString &className, QObject *object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto *action = qobject_cast<QAction *>(object);
    if (!action || !OwnerOf(action))
        return nullptr; // not in a menu: nothing to show a screen reader
    return new MenuItemInterface(action);
}
