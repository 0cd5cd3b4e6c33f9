// While a box or a modal dialog of the program is open, no other window of the program acts:
// not by a key or a click (Qt's modality stops those) and not by a screen reader's press over
// the accessibility bus, which modality lets through and a disabled control refuses.
//
// One watch on the whole application, started by the application object's constructor
// (GuardedApplication), does it for every modal window alike (the message and input boxes,
// every QDialog::exec, the file dialog, the about box): when one shows, every window outside
// it is disabled (each top window, which takes its own windows along). The modal window is
// taken along with its owner too: it is enabled again at once and its focused control (the
// default button its caller set) is given back, so that Enter still answers the default.
// Nested modal windows stack: only the innermost acts, and each one closing gives the next
// one back. A window shown while one is open waits too. A popup goes with the window of its
// way in (platform/events/PopupWayIn.h): the completion list of a field in the modal window acts
// with it, though Qt gives the list no parent.
//
// A box or modal dialog that hides has been answered (a button, Esc, the title bar, the
// program's done): from then on it is leaving (platform/events/ClosingWindows.h) and takes
// nothing more, so that the first answer stands and a key that came with it (a quick No and a
// stray Return in one go) cannot answer it again behind its back. A dialog kept for reuse
// comes back open when it is shown again.
//
// The lock gives back only what it took. What the program asks of a window meanwhile counts:
// a window it disables stays disabled when the box closes, one it enables waits under the box
// and acts once it has closed; a window closing meanwhile (platform/events/ClosingWindows.h) stays
// disabled. When the last modal window closes every window comes back, its focused control
// included.
//
// A locked window is not drawn greyed: while it is locked its disabled colours are its
// inactive ones and its pictures and icons keep their colours, so it looks as any window
// behind a modal box looks; a control the program itself disabled keeps its disabled look.
// Colours the program gives a control meanwhile stay when the box closes.
#pragma once

class QWidget;

// Starts the watch; called by the application object's constructor. Later calls do nothing.
void StartModalLock();

// The modal window the user answers now: the innermost box or modal dialog open, else null.
QWidget* TopModalWindow();

// The window the focus goes back to when a box or modal dialog has just closed and the window
// manager has not made any window active yet; null once a window is active again.
QWidget* WindowBackFromModal();
