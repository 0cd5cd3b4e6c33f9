// The one rule for what a screen reader may do to a control: only what a user's click could
// do there and then. Every action, text, value and selection change that comes over the
// accessibility bus asks it when its call comes and again when it is carried out, right after
// the call (GatedAccess.h puts it in front of every widget's interface; the program's own
// interfaces for fields, menu items and sliders ask it too), a button's press by key asks it
// when the press is taken and clicks then (ButtonPress.h), and the popups of a window that
// closes or is locked under a box close with it.
#pragma once

class QWidget;

// True when a click could land on the control now: it shows, it is enabled (its own state and
// its window's: a window locked under a box, or retired, is disabled), its window is not
// leaving (its close has begun, platform/events/ClosingWindows.h) nor held for a screen
// reader's request still to run (platform/events/AfterTheCall.h), and so for the control a
// popup it lies in opened from (its way in, platform/events/PopupWayIn.h); and while a box or
// modal dialog is open it lies within that box, a popup by its way in.
bool UserCouldReach(const QWidget* control);

// Starts the gate: every widget's accessibility interface passes it from now on, a button's
// access key or shortcut and a message box's key for a button press it as a screen reader's
// press does (ButtonPress.h), and a popup is closed once its window is disabled under it (a
// window retired or locked). Called by the application object's constructor after every other
// accessibility factory is installed, so that the gate is asked first. Later calls do nothing.
void UseAccessGate();
