// The lock of every other window while a box or modal dialog is open: an application-wide
// watch on the show and hide of windows, and on what the program enables meanwhile.
#include "platform/events/ModalLock.h"

#include "platform/events/ClosingWindows.h"
#include "platform/events/PopupWayIn.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

namespace {

// A window that can act: not the desktop, not a tooltip.
bool IsWindow(const QWidget* w)
{
    return w->isWindow() && w->windowType() != Qt::Desktop && w->windowType() != Qt::ToolTip;
}

// p with its disabled colours taken from one colour group of from.
QPalette WithDisabledColours(QPalette p, const QPalette& from, QPalette::ColorGroup group)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        if (r != QPalette::NoRole)
            p.setBrush(QPalette::Disabled, r, from.brush(group, r));
    }
    return p;
}

bool DressedByLock(const QWidget* w);

// Draws a locked window's pictures and icons as the window had them, while the lock, not the
// program, disables their control: a label's picture, which the style greys for a disabled
// label, and the icons of item views, buttons, check boxes, combo boxes, tabs and headers,
// which are drawn from their QIcon in its disabled mode when the control is disabled. Such an
// icon is asked of the icon itself, with nothing that names the control, so the control's
// label is drawn as an enabled one's (in the inactive colours its window has while locked).
class LockedLookStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override
    {
        if (mode == QIcon::Disabled && option && option->styleObject && option->styleObject->isWidgetType()
            && DressedByLock(static_cast<const QWidget*>(option->styleObject)))
            return pixmap;
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (DressedByLock(widget)) {
            switch (element) {
            case CE_ItemViewItem:
                if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                    QStyleOptionViewItem shown(*item);
                    if (!item->index.isValid() || item->index.flags().testFlag(Qt::ItemIsEnabled))
                        shown.state |= State_Enabled;
                    QProxyStyle::drawControl(element, &shown, painter, widget);
                    return;
                }
                break;
            case CE_PushButtonLabel:
            case CE_CheckBoxLabel:
            case CE_RadioButtonLabel:
                if (DrawnEnabled<QStyleOptionButton>(element, option, painter, widget))
                    return;
                break;
            case CE_ToolButtonLabel:
                if (DrawnEnabled<QStyleOptionToolButton>(element, option, painter, widget))
                    return;
                break;
            case CE_ComboBoxLabel:
                if (DrawnEnabled<QStyleOptionComboBox>(element, option, painter, widget))
                    return;
                break;
            case CE_TabBarTabLabel:
                if (DrawnEnabled<QStyleOptionTab>(element, option, painter, widget))
                    return;
                break;
            case CE_HeaderLabel:
                if (DrawnEnabled<QStyleOptionHeader>(element, option, painter, widget))
                    return;
                break;
            default:
                break;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // Draws the element as an enabled control's when the option is of type Option.
    template <class Option>
    bool DrawnEnabled(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
    {
        const auto* own = qstyleoption_cast<const Option*>(option);
        if (!own)
            return false;
        Option shown(*own);
        shown.state |= State_Enabled;
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return true;
    }
};

class ModalLock : public QObject
{
public:
    static ModalLock* Instance()
    {
        static QPointer<ModalLock> lock;
        if (!lock && QCoreApplication::instance()) {
            lock = new ModalLock;
            lock->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(lock);
        }
        return lock;
    }

    QWidget* Top() const { return m_top; }

    // True when w is disabled only because the lock disabled its window.
    bool Dressed(const QWidget* w) const
    {
        if (!w || w->isEnabled())
            return false;
        const QWidget* window = w->window();
        return std::any_of(m_looks.cbegin(), m_looks.cend(), [window](const Look& l) { return l.window == window; })
            && !DisabledByProgram(w, window);
    }
    QWidget* BackFromModal() const { return m_back && m_back->isVisible() ? m_back.data() : nullptr; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate
            && type != QEvent::EnabledChange)
            return false;
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!IsWindow(w))
            return false;
        if (type == QEvent::EnabledChange) {
            // The program enabled a window under the box: it waits with the others, and acts
            // once the box has closed.
            if (m_top && !m_switching && w->isEnabled() && !LiesWithin(w, m_top) && !WindowClosing(w))
                Retake(w);
        } else if (type == QEvent::WindowActivate) {
            m_back = nullptr;
        } else if (type == QEvent::Show) {
            if (w->isModal() && !m_modals.contains(w)) {
                m_modals.append(w);
                Relock();
            } else if (m_top && !LiesWithin(w, m_top)) {
                // Shown while a modal window is open: it waits as the others do.
                KeepFocus(w);
                Lock(w);
            }
        } else if (!w->isVisible() && m_modals.contains(w)) {
            // Answered (a button, Esc, the title bar, the program's done): it takes nothing
            // more, though keys that came with the answer are still on their way to it.
            MarkLeaving(w);
            m_back = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            Relock();
        }
        return false;
    }

private:
    // A palette as a widget had it before the lock dressed its window, and as the lock left it.
    struct Kept
    {
        QPointer<QWidget> widget;
        QPalette palette;
        QPalette dressed;
    };
    struct Look
    {
        QPointer<QWidget> window;
        QList<Kept> kept; // the window, then its controls
    };
    struct Focus
    {
        QPointer<QWidget> window;
        QPointer<QWidget> control;
    };

    // Locks every window outside the innermost modal window open and lets that one act; with
    // none open, gives every window back.
    void Relock()
    {
        m_modals.removeIf([](const QPointer<QWidget>& m) { return !m || !m->isVisible(); });
        QWidget* top = m_modals.isEmpty() ? nullptr : m_modals.last().data();
        // A disabled control loses the focus: each window's is kept before anything changes.
        KeepFocus();
        m_top = top;
        if (top) {
            UseLockedLook();
            // The top windows first: each takes its own windows along, the modal window's
            // owners (and so the modal window itself) included.
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget* w : windows)
                if (IsWindow(w) && !w->parentWidget() && !LiesWithin(w, top))
                    Lock(w);
            for (QWidget* w : windows)
                if (IsWindow(w) && w->parentWidget() && !LiesWithin(w, top))
                    Lock(w);
        }
        // What the innermost modal window takes along acts: itself, and windows it owns.
        for (qsizetype i = m_disabled.size() - 1; i >= 0; --i) {
            QWidget* w = m_disabled[i];
            if (!w || !top || LiesWithin(w, top)) {
                if (w)
                    GiveBack(w);
                m_disabled.removeAt(i);
            }
        }
        KeepTopOn();
        for (qsizetype i = m_looks.size() - 1; i >= 0; --i) {
            if (!m_looks[i].window || !top || LiesWithin(m_looks[i].window, top)) {
                Undress(m_looks[i]);
                m_looks.removeAt(i);
            }
        }
        GiveFocusBack(top);
    }

    // The application's style, wrapped once before the first window is dressed, draws what
    // the lock disabled as it was drawn before.
    void UseLockedLook()
    {
        if (m_lookSet || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        m_lookSet = true;
        QApplication::setStyle(new LockedLookStyle(QApplication::style()));
    }

    // Disables a window shown outside the modal window that acts, unless it is off already
    // (a top window the program disabled; a window owned by a disabled one, unless it was the
    // modal window on top before), and dresses it as an inactive window.
    void Lock(QWidget* w)
    {
        const bool taken = m_disabled.contains(w);
        const bool offAlready = w->parentWidget() ? !w->isEnabled() : w->testAttribute(Qt::WA_ForceDisabled);
        if (taken || !offAlready) {
            if (!taken)
                m_disabled.append(w);
            if (w->isEnabled())
                TakeOff(w);
        }
        if (w->isVisible() && !std::any_of(m_looks.cbegin(), m_looks.cend(), [w](const Look& l) { return l.window == w; }))
            m_looks.append(Dress(w));
    }

    // A window the program enabled while a box is open is locked again; the box keeps the
    // focus it had, which disabling its owner takes.
    void Retake(QWidget* w)
    {
        KeepFocus();
        Lock(w);
        KeepTopOn();
        GiveFocusBack(m_top);
    }

    // Disables a window for the lock. The window's own "disabled" flag (WA_ForceDisabled,
    // which setEnabled sets and clears) is left as the program had it, clear: the lock's
    // disable shows in the window's state alone. So a setEnabled(false) of the program's while
    // the window is locked, which changes nothing else, still shows when the box closes.
    void TakeOff(QWidget* w)
    {
        const QScopedValueRollback<bool> switching(m_switching, true);
        w->setEnabled(false);
        w->setAttribute(Qt::WA_ForceDisabled, false);
    }

    // Gives a window back as the program wants it: enabled, unless the program disabled it
    // meanwhile or it is closing.
    void GiveBack(QWidget* w)
    {
        if (w->testAttribute(Qt::WA_ForceDisabled) || WindowClosing(w))
            return;
        const QScopedValueRollback<bool> switching(m_switching, true);
        w->setEnabled(true);
    }

    // The modal window on top is taken along when its owner is disabled: it is the one that
    // acts, so it is enabled again, unless the program disabled it.
    void KeepTopOn()
    {
        if (!m_top || m_top->isEnabled() || m_top->testAttribute(Qt::WA_ForceDisabled) || WindowClosing(m_top))
            return;
        const QScopedValueRollback<bool> switching(m_switching, true);
        m_top->setEnabled(true);
    }

    // Gives a locked window the colours of an inactive window: each of its controls gets its
    // inactive colours as its disabled ones (set on each control, because under a style sheet
    // a control does not take its window's palette). A control the program itself disabled,
    // or one inside it, keeps its disabled colours: only what the lock disabled looks as
    // before.
    static Look Dress(QWidget* w)
    {
        Look look{w, {}};
        QList<QWidget*> widgets{w};
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->window() == w)
                widgets.append(c);
        for (QWidget* c : widgets)
            look.kept.append(Kept{c, c->palette(), {}});
        // A parent comes before its children: each control's colours are set after its parent's.
        for (Kept& k : look.kept) {
            k.widget->setPalette(WithDisabledColours(k.widget->palette(), k.palette,
                                                     DisabledByProgram(k.widget, w) ? QPalette::Disabled
                                                                                    : QPalette::Inactive));
            k.dressed = k.widget->palette();
        }
        return look;
    }

    // True when the program disabled c, or a widget between c and its window w.
    static bool DisabledByProgram(const QWidget* c, const QWidget* w)
    {
        for (; c && c != w; c = c->parentWidget())
            if (c->testAttribute(Qt::WA_ForceDisabled))
                return true;
        return false;
    }

    // Takes back what Dress gave each control and nothing else: a disabled colour still as the
    // lock set it goes back to what it was (the control's own, or none, so that it comes from
    // its parent again); every colour the program set meanwhile, on the control or its parent,
    // stays.
    static void Undress(const Look& look)
    {
        for (qsizetype i = look.kept.size() - 1; i >= 0; --i) {
            const Kept& k = look.kept[i];
            QWidget* w = k.widget;
            if (!w)
                continue;
            const QPalette now = w->palette();
            QPalette back; // only the colours set below are the control's own
            for (int group = 0; group < QPalette::NColorGroups; ++group) {
                const auto g = QPalette::ColorGroup(group);
                for (int role = 0; role < QPalette::NColorRoles; ++role) {
                    const auto r = QPalette::ColorRole(role);
                    if (r == QPalette::NoRole)
                        continue;
                    if (g == QPalette::Disabled && now.brush(g, r) == k.dressed.brush(g, r)) {
                        if (k.palette.isBrushSet(g, r))
                            back.setBrush(g, r, k.palette.brush(g, r));
                    } else if (now.isBrushSet(g, r)) {
                        back.setBrush(g, r, now.brush(g, r));
                    }
                }
            }
            w->setPalette(back);
        }
    }

    // Keeps the focused control of one window, or of every window, unless kept already.
    void KeepFocus(QWidget* only = nullptr)
    {
        for (QWidget* w : only ? QWidgetList{only} : QApplication::topLevelWidgets()) {
            if (!IsWindow(w) || !w->focusWidget())
                continue;
            if (std::any_of(m_focus.cbegin(), m_focus.cend(), [w](const Focus& f) { return f.window == w; }))
                continue;
            m_focus.append(Focus{w, w->focusWidget()});
        }
    }

    // Each window that acts again gets its focused control back, unless it has another
    // focus by now.
    void GiveFocusBack(const QWidget* top)
    {
        for (qsizetype i = m_focus.size() - 1; i >= 0; --i) {
            const Focus f = m_focus[i];
            if (f.window && top && !LiesWithin(f.window, top))
                continue;
            m_focus.removeAt(i);
            if (f.window && f.control && f.control->window() == f.window && !f.window->focusWidget())
                f.control->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    QList<QPointer<QWidget>> m_modals; // shown in this order, the innermost last
    QPointer<QWidget> m_top;
    QList<QPointer<QWidget>> m_disabled; // the windows the lock disabled, to give back
    QList<Look> m_looks;
    QList<Focus> m_focus;
    QPointer<QWidget> m_back;
    bool m_lookSet = false;
    bool m_switching = false; // the lock itself enables or disables a window
};

bool DressedByLock(const QWidget* w)
{
    ModalLock* lock = ModalLock::Instance();
    return lock && lock->Dressed(w);
}

} // namespace

void StartModalLock()
{
    ModalLock::Instance();
}

QWidget* TopModalWindow()
{
    ModalLock* lock = ModalLock::Instance();
    return lock ? lock->Top() : nullptr;
}

QWidget* WindowBackFromModal()
{
    ModalLock* lock = ModalLock::Instance();
    return lock ? lock->BackFromModal() : nullptr;
}
