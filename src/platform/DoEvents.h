// One yield to the event loop between steps of long work on the GUI thread.
#pragma once

void DoEvents();
