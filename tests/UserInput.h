// A user's input as it reaches a window outside a test's own calls: keys and clicks queued
// behind each other (each is delivered while the handler of the one before yields), a
// press of a button or text typed through the accessibility bus, as a screen reader sends
// it, and a handler run as the event loop runs one.
#pragma once

#include "WaitFor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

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

// A key as the window system gives it: to the window, which hands it to its focused control.
inline void KeyThroughTheWindow(QWidget *window, Qt::Key key)
{
    QTest::keyClick(window->window()->windowHandle(), key);
}

// The button's own press action: a box's modality does not stop it, only a disabled button
// refuses it. The click follows after the button's short press animation.
inline void PressLikeAScreenReader(QAbstractButton *button)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Waits out the moment between a press and its click (a screen reader's press and an access
// key click 100 ms after they are asked): a press asked before has landed, or been dropped, by
// the time it returns. Whether it clicked shows in no state to wait for.
inline void WaitOutAPress()
{
    QTest::qWait(300);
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
}
