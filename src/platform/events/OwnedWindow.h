// Windows of their own that another window owns: the window manager keeps them in front of
// their owner (a transient window), with the title bar and buttons of a normal window.
#pragma once

#include <Qt>

#include <functional>

class QWidget;

// The flags of an owned window with a title bar, minimise, maximise and close buttons.
Qt::WindowFlags OwnedWindowFlags();

// Makes window a window of its own owned by owner (null: a free window).
void SetWindowOwner(QWidget* window, QWidget* owner);

// Has window do instead() in place of staying minimised when the user minimises it with its
// title bar's button. Window managers iconify an owned window together with its owner and
// the owner's other owned windows (the whole program): those are shown again, each in the
// state it had, and instead() runs once window is back on the screen. A minimise that began
// at another window (the owner's own button) leaves everything minimised.
void SetMinimiseInstead(QWidget* window, std::function<void()> instead);

