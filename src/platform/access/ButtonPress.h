// A button's press that lands a moment after it is asked: a screen reader's press and the
// button's own access key or shortcut. Qt carries those out as an animated click: the button
// shows pressed and clicks 100 ms later from a timer of its own, whatever happened meanwhile
// (a box that locked its window, a close that began), and asks nothing when it lands. The
// program's press shows the same, and clicks only if the button is still held down and a
// user's click could land on it when the click is due (UserCouldReach, AccessGate.h);
// otherwise the button just comes up. A button comes up before that as a mouse press is lost:
// when its window is locked under a box or retired, which disables it.
#pragma once

class QAbstractButton;

// Shows the button pressed and clicks it once the press is due, if it is still held and a
// click could land on it then. A press asked while one is held is the same press.
void PressButton(QAbstractButton *button);

// From now on a button's own access key or shortcut presses it through PressButton. Called by
// UseAccessGate(); later calls do nothing.
void UseButtonPress();
