// What a screen reader reaches of a one-line text field. Qt's own accessibility for a line
// edit writes a screen reader's text into the field even when the field is disabled or
// read-only, and so runs the field's change handler in a window that a box or modal dialog
// has locked. The program's fields answer a screen reader through this interface instead: it
// reads as Qt's does, and takes text only where a user could type it, and then as typing takes
// it (the field's textEdited handlers run).
#pragma once

// Installs the interface for every line edit made from now on, and with it those of the
// multi-line fields (TextEditAccess.h), the menu items (MenuItemAccess.h) and the sliders
// (SliderAccess.h), which keep the same rule. Called once the application object is built
// (Qt's own factories are installed then, and the last one installed is asked first).
void UseFieldAccess();
