// Windows of their own that another window owns: the window manager keeps them in front of
// their owner (a transient window), with the title bar and buttons of a normal window.
#pragma once

#include <Qt>

class QWidget;

// The flags of an owned window with a title bar, minimise, maximise and close buttons.
Qt::WindowFlags OwnedWindowFlags();

// Makes window a window of its own owned by owner (null: a free window).
void SetWindowOwner(QWidget* window, QWidget* owner);
