// Runs a test's step inside a window's closing roll-up, at its first step: the window is then
// leaving and still shown, and the roll-up waits for the step, however fast the steps run.
// The routes by which a user presses a button then, each done with when its step returns.
#pragma once

#include "UserInput.h"
#include "WaitFor.h"
#include "platform/events/ClosingWindows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class InsideTheRollUp : public QObject
{
public:
    InsideTheRollUp(QWidget *window, std::function<void()> step) : m_window(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

    // The step ran, inside the roll-up.
    bool Ran() const { return m_ran; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_window && !m_ran && WindowLeaving(m_window)) {
            m_ran = true;
            m_step();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_step;
    bool m_ran = false;
};

// A press of a button around a close: `before` (if any) runs before the close is given, `inside`
// inside the roll-up, and returns once the press is done with, taken or refused. A route by
// the button's access key reaches only a button that has one.
struct PressRoute
{
    const char *name;
    std::function<void(QAbstractButton *)> before;
    std::function<void(QAbstractButton *)> inside;
    bool byAccessKey = false;

    bool Reaches(const QAbstractButton *b) const { return !byAccessKey || !b->shortcut().isEmpty(); }
};

inline const std::vector<PressRoute> &PressRoutes()
{
    static const std::vector<PressRoute> routes = {
        {"a click", nullptr,
         [](QAbstractButton *b) {
             ClickThroughTheWindow(b);
             QCoreApplication::processEvents();
         }},
        // Space on the button that has the focus.
        {"a key", [](QAbstractButton *b) { b->setFocus(); },
         [](QAbstractButton *b) {
             KeyThroughTheWindow(b, Qt::Key_Space);
             QCoreApplication::processEvents();
         }},
        {"its access key", nullptr,
         [](QAbstractButton *b) {
             const QKeyCombination key = b->shortcut()[0];
             KeyThroughTheWindow(b, key.key(), key.keyboardModifiers());
         },
         true},
        {"a screen reader's press", nullptr, [](QAbstractButton *b) { PressLikeAScreenReader(b); }},
    };
    return routes;
}
