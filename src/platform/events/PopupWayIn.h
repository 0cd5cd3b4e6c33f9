// A popup's way in: the control it opened from, found as Qt itself ties the two. The lock
// under a box, the accessibility gate and the drop of a leaving window's input all judge a
// popup by the window of its way in, not by its own parent, which a completer's list lacks.
#pragma once

class QWidget;

// A popup window: a combo box's list, a menu, a completer's list.
bool IsPopup(const QWidget *w);

// The widget a popup opened from: for a completer's list, the completer's field (the list
// has no parent, and its keys and focus go to that field); for a menu, the menu, menu bar or
// button that holds its action (where Qt opens it from), else its parent; for any other popup
// with a parent, the parent. A popup with neither belongs to the window Qt gives the focus back
// to when it closes: the active window, at its focused control. Null for a widget that is no
// popup, and for a popup none of that finds.
QWidget *PopupWayIn(const QWidget *popup);

// A way in followed this many times over is taken as none: menus holding each other's actions
// would lead round for ever.
constexpr int MostPopupsOnAWayIn = 32;

// True when w lies within window: window itself, one of its controls or windows, or a popup
// opened from one of them (popups followed to their ways in).
bool LiesWithin(const QWidget *w, const QWidget *window);
