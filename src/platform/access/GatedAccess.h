// Every widget's accessibility interface behind the gate (AccessGate.h). Qt's interface for a
// kind of control acts on a screen reader's request without asking whether a user could: a
// combo box opens its list, a spin box steps, an item view selects, a tab bar switches, a
// group box toggles, in a window that is closing or locked under a box. Rather than an
// interface per kind, one factory, asked before every other, takes the interface the others
// would have made for any widget (Qt's or the program's) and hands out a forwarding one in its
// place: it reads as the one it wraps, and each entry point that changes something (an
// action, a text, a value, a text selection or cursor, an item selection) first asks the gate
// for the control it belongs to. The interfaces it hands out for a control's parts that are no
// objects of their own (an item view's cells and headers, a tab bar's tabs) are wrapped alike.
// Two actions of Qt's interfaces are not what a click does, and the program clicks instead
// (ButtonPress.h): a button's press, which Qt carries out as an animated click landing 100 ms
// later, and the toggle of a check box, a radio button or any checkable button or group box,
// which Qt carries out by flipping the state alone, so that none of the handlers a click runs
// would run. Every change is taken when its call comes and answered at once, and made right
// after the call, before anything else reaches its window (platform/events/AfterTheCall.h):
// what it sets off (a click's handler, a field's, a combo box's list, a menu item's command)
// may ask a box or run a loop, and the screen reader must have its answer first. The answer
// is what the program will do: a control the gate refuses offers no action (the call then
// fails, as on a disabled control), nor a step of its value, and reads as taking no text; a
// row's or column's selection is answered as the view's own rules judge it
// (ItemViewSelection.h).
#pragma once

// Installs the factory; called by UseAccessGate(), after every other factory is installed.
void UseGatedAccess();
