// Connects the main window's hooks, and the hooks other subsystems declare, to the
// operations that fill them.
#pragma once

void WireMainWindow();
