// A button's press by a route that Qt carries out as an animated click: a screen reader's
// press, the button's own access key or shortcut, and a message box's key for a button (its
// access key's letter typed alone). Qt shows the button pressed and clicks it 100 ms later
// from a timer of its own, while Return on the default button and a mouse click act at once:
// a Cancel by such a press, followed within those 100 ms by Return or a click on OK, did what
// the user cancelled. A press is the user's choice when it is taken, so the program clicks
// then, judged by the gate then (UserCouldReach, AccessGate.h: not under a box, not in a
// window whose close has begun), and nothing can land between the choice and what it does.
// A key's press clicks at the key. A screen reader's press is taken when its call comes and
// clicks right after the call has been answered (GatedAccess.h), its window taking nothing
// in between (platform/events/AfterTheCall.h). The pressed look follows the click for what is
// left of Qt's 100 ms, as a mouse click's release follows its press; it changes nothing but
// the look.
#pragma once

class QAbstractButton;

// True when a press now clicks the button: a user's click could land on it now, and it does
// not still show the press before (a press taken then is that same press held, as a key held
// down repeats it, as with Qt's own, and clicks nothing more).
bool PressClicks(const QAbstractButton *button);

// Clicks the button now if a press clicks it (PressClicks), then shows it pressed for a moment.
void PressButton(QAbstractButton *button);

// From now on a button's own access key or shortcut, and a message box's key for a button,
// press it through PressButton. Called by UseAccessGate(); later calls do nothing.
void UseButtonPress();
