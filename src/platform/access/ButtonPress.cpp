// A button's press that lands later, judged when it lands.
#include "platform/access/ButtonPress.h"

#include "platform/access/AccessGate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace {

// How long a press shows before its click, as Qt's animated click.
constexpr int PressShownMs = 100;

const char *const PressTimerName = "_brix_press";

// Takes a button's own access key or shortcut (Qt sends a button only its own) before the
// button turns it into an animated click. An ambiguous one only moves the focus, as Qt does.
class ShortcutPress : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        PressButton(button);
        return true;
    }
};

} // namespace

void PressButton(QAbstractButton *button)
{
    if (!button || !button->isEnabled())
        return;
    auto *due = button->findChild<QTimer *>(QLatin1String(PressTimerName), Qt::FindDirectChildrenOnly);
    if (due && due->isActive() && button->isDown())
        return;
    if (!due) {
        // The button's own timer: a window retired stops it with the window's other timers.
        due = new QTimer(button);
        due->setObjectName(QLatin1String(PressTimerName));
        due->setSingleShot(true);
        QObject::connect(due, &QTimer::timeout, button, [button] {
            // A button that came up meanwhile lost its press, as a mouse press is lost: its
            // window was locked under a box or retired (a disabled button comes up), or a
            // click of the user's took the press.
            const bool held = button->isDown();
            button->setDown(false);
            if (held && UserCouldReach(button))
                button->click();
        });
    }
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
        button->setFocus();
    button->setDown(true);
    button->repaint();
    due->start(PressShownMs);
}

void UseButtonPress()
{
    static QPointer<ShortcutPress> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ShortcutPress(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
