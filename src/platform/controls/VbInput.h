// Mouse buttons, shift states and key codes in the program's numbering
// (button 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4; virtual key codes).
#pragma once

#include <Qt>

class QKeyEvent;

int VbButton(Qt::MouseButtons buttons);
int VbShift(Qt::KeyboardModifiers modifiers);
// The Windows virtual-key code of a key event (letters upper case, F1 = 112 ...), 0 when none fits.
int VbKeyCode(const QKeyEvent* event);
