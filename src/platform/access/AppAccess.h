// What a screen reader finds at the application's root: the program's windows, as Qt lists
// them (hidden ones included), but none that is closing. A window closed while a handler still
// holds it waits to be freed; a tree walk from the root does not find it and press its buttons.
#pragma once

// Installs the application's interface. Called once the application object is built, before
// anything asks for the application's interface.
void UseAppAccess();
