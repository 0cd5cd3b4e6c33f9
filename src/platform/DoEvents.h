// One yield to the event loop between steps of long work on the GUI thread.
#pragma once

void DoEvents();

// Set once the program has begun to quit: waits and transfers end instead of going on,
// and nothing more is fetched or written.
void MarkProgramQuitting();
bool ProgramQuitting();
// Back to running (tests).
void ResetProgramQuitting();
