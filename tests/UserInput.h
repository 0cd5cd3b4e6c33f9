// A user's input as it reaches a window outside a test's own calls: keys and clicks queued
// behind each other (each is delivered while the handler of the one before yields), a
// press of a button, a toggle or text typed through the accessibility bus, as a screen reader
// sends it, and a handler run as the event loop runs one.
#pragma once

#include "WaitFor.h"

#include "platform/events/AfterTheCall.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

// The window system's queue of input, as Qt's platform plugins fill it: the declaration Qt's
// platform headers carry (this machine's Qt ships without them), for the one entry the keys
// below need. Qt's library exports it.
class QWindowSystemInterface
{
public:
    class AsynchronousDelivery
    {
    };
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                               const QString &text = QString(), bool autoRepeat = false, ushort count = 1);
};

inline void PostKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

inline void PostClick(QWidget *target)
{
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// A click as the window system gives it: to the control's window, at the control's centre,
// where Qt finds the control under the pointer as it does for a mouse's click.
inline void ClickThroughTheWindow(QWidget *target)
{
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(window, target->rect().center()));
}

// A key as the window system gives it: to the window, which hands it to its focused control;
// Qt tries it as a shortcut first (an access key: Alt and a letter).
inline void KeyThroughTheWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

// Keys that reach the program in one go, as a quick hand's do: the press and release of each
// (a modifier's own press and release around it) put in the window system's queue for
// `window` before the program looks at it, so that one turn of its event loop delivers them
// all, whatever the first of them did to the window.
struct KeyStroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
inline void KeysInOneGo(QWindow *window, const QList<KeyStroke> &strokes)
{
    using Queue = QWindowSystemInterface;
    const auto queue = [window](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text) {
        Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, type, key, modifiers, text);
    };
    for (const KeyStroke &s : strokes) {
        const bool alt = s.modifiers & Qt::AltModifier;
        const char ascii = QTest::keyToAscii(s.key);
        const QString text = ascii ? QString(QChar::fromLatin1(ascii)).toLower() : QString();
        if (alt)
            queue(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, QString());
        queue(QEvent::KeyPress, s.key, s.modifiers, text);
        queue(QEvent::KeyRelease, s.key, s.modifiers, text);
        if (alt)
            queue(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, QString());
    }
}

// A key or a click that reaches the window now, as the window system hands it over, and
// nothing more: QTest's own keys and clicks let the event loop turn once after them, which
// runs what the program has queued for its next turn.
inline void KeyBeforeTheNextTurn(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *handle = window->window()->windowHandle();
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)).toLower() : QString();
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers, text);
}
inline void ClickBeforeTheNextTurn(QWidget *target)
{
    QWidget *window = target->window();
    QWindow *handle = window->windowHandle();
    const QPointF at = target->mapTo(window, target->rect().center());
    const QPointF global = window->mapToGlobal(at);
    QTest::lastMouseTimestamp += 1000; // no double click with a click before
    qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
    qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                        ++QTest::lastMouseTimestamp);
}

// A key to whichever window is active when it comes, as the window system sends a user's
// keys; nothing where no window is active.
inline std::function<void()> KeyToTheActiveWindow(Qt::Key key)
{
    return [key] {
        if (QWidget *active = QApplication::activeWindow())
            KeyThroughTheWindow(active, key);
    };
}

// A click on `target` as the window system gives it, where the target still shows when the
// click comes.
inline std::function<void()> ClickIfShown(QWidget *target)
{
    return [target = QPointer<QWidget>(target)] {
        if (target && target->isVisible())
            ClickThroughTheWindow(target);
    };
}

// What a user gives right behind the input a test gives next: queued as the program is handed
// that input, so that it comes at the program's first turn of the event loop after the input
// is taken (inside the yield of the handler the input started, if that yields). For a key,
// that is when the window system hands on its press (a modifier's press aside: Alt comes
// before the letter); for input that is no key (a screen reader's press), at once.
class RightBehind : public QObject
{
public:
    enum class Input { AKey, NoKey };

    RightBehind(std::function<void()> behind, Input input) : m_behind(std::move(behind))
    {
        if (input == Input::NoKey)
            Queue();
        else
            QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_behind && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Alt && key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Meta)
                Queue();
        }
        return false;
    }

private:
    void Queue()
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::exchange(m_behind, {}), Qt::QueuedConnection);
    }

    std::function<void()> m_behind;
};

// What a screen reader asked of the program is carried out right after its call has been
// answered, at the program's next turn of the event loop; this waits for that turn (inside
// it, for a box the request asked, until the box is answered), as the screen reader's next
// call comes after it.
inline void AfterTheScreenReadersCall()
{
    WAIT_TRUE(!ACallIsPending());
}

// The screen reader's action on a control, through its accessibility interface: a box's
// modality does not stop it, only the gate (the control disabled, its window locked under a
// box or leaving) refuses it. Whatever it does is done when it returns: the call, then what
// it asked.
inline void ActLikeAScreenReader(QWidget *control, const QString &action)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(action);
    AfterTheScreenReadersCall();
}

// The button's own press action: it clicks the button.
inline void PressLikeAScreenReader(QAbstractButton *button)
{
    ActLikeAScreenReader(button, QAccessibleActionInterface::pressAction());
}

// Runs `handler` as the event loop runs the handler of an input: delivered as an event from
// a loop no other handler is inside, so what it yields to runs inside it. Returns once the
// handler has.
inline void RunAsHandler(const std::function<void()> &handler)
{
    QObject context;
    bool returned = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            handler();
            returned = true;
        },
        Qt::QueuedConnection);
    WAIT_TRUE(returned);
}

// Text a screen reader types into a field: it reaches the field through the field's own
// editable text, whether or not the field has the focus or its window is active.
inline void TypeLikeAScreenReader(QWidget *field, const QString &text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    ASSERT_NE(accessible->textInterface(), nullptr);
    accessible->editableTextInterface()->insertText(accessible->textInterface()->cursorPosition(), text);
    AfterTheScreenReadersCall();
}
