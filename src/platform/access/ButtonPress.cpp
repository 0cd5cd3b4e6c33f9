// A button's press by key clicks when it is taken, a screen reader's right after its call.
#include "platform/access/ButtonPress.h"

#include "platform/access/AccessGate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace {

// How long a press shows, as Qt's animated click.
constexpr int PressShownMs = 100;

const char *const LookName = "_brix_pressLook";

QTimer *LookOf(const QAbstractButton *button)
{
    return button->findChild<QTimer *>(QLatin1String(LookName), Qt::FindDirectChildrenOnly);
}

bool ShowsAPress(const QAbstractButton *button)
{
    const QTimer *look = LookOf(button);
    return look && look->isActive() && button->isDown();
}

// Shows the button pressed for `ms`, a look only: the button's own timer brings it up. A
// press of the user's own meanwhile (the mouse, Space, Return on the default button) holds it
// down or clicks it from then on, and the look gives way to it.
void ShowPressed(QAbstractButton *button, int ms)
{
    QTimer *look = LookOf(button);
    if (!look) {
        // The button's own timer: a window retired stops it with the window's other timers.
        look = new QTimer(button);
        look->setObjectName(QLatin1String(LookName));
        look->setSingleShot(true);
        QObject::connect(look, &QTimer::timeout, button, [button] { button->setDown(false); });
        QObject::connect(button, &QAbstractButton::pressed, look, [button, look] {
            if (look->isActive()) {
                look->stop();
                button->update();
            }
        });
    }
    button->setDown(true);
    look->start(ms);
}

// A message box's key for a button: the letter of a button's access key typed alone (no Alt,
// Ctrl or Meta), which the box would take as an animated click. Esc is the box's own (it
// clicks the escape button at once) and is left to it.
QAbstractButton *KeyedButton(const QMessageBox *box, const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)
        || key->matches(QKeySequence::Cancel))
        return nullptr;
    const int pressed = key->key() & ~Qt::MODIFIER_MASK;
    if (!pressed)
        return nullptr;
    for (QAbstractButton *button : box->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        if (!shortcut.isEmpty() && pressed == shortcut[0].key())
            return button;
    }
    return nullptr;
}

// Takes the keys Qt turns into an animated click before it does: a button's own access key or
// shortcut (Qt sends a button only its own; an ambiguous one only moves the focus, as Qt
// does), and a message box's key for a button (the key reaches the box once its focused
// button has let it through).
class KeyPress : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut && watched->isWidgetType()) {
            auto *button = qobject_cast<QAbstractButton *>(watched);
            if (!button || !button->isEnabled() || static_cast<QShortcutEvent *>(event)->isAmbiguous())
                return false;
            PressButton(button);
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const auto *box = qobject_cast<QMessageBox *>(watched);
            QAbstractButton *button = box ? KeyedButton(box, static_cast<QKeyEvent *>(event)) : nullptr;
            if (!button)
                return false;
            PressButton(button);
            return true;
        }
        return false;
    }
};

} // namespace

bool PressClicks(const QAbstractButton *button)
{
    return button && !ShowsAPress(button) && UserCouldReach(button);
}

void PressButton(QAbstractButton *button)
{
    if (!PressClicks(button))
        return;
    // As a click of the mouse gives it: a check box or radio button takes the focus.
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
        button->setFocus();
    QElapsedTimer taken;
    taken.start();
    const QPointer<QAbstractButton> pressed(button);
    button->click();
    // What is left of the press's moment, where the button is still there to show it: not
    // after a click whose work took that long (a box it asked), nor in a window it closed.
    const qint64 left = PressShownMs - taken.elapsed();
    if (pressed && left > 0 && UserCouldReach(pressed))
        ShowPressed(pressed, int(left));
}

void UseButtonPress()
{
    static QPointer<KeyPress> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new KeyPress(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
