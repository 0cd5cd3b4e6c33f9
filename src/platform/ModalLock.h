// While a box or a modal dialog of the program is open, no other window of the program acts:
// not by a key or a click (Qt's modality stops those) and not by a screen reader's press over
// the accessibility bus, which modality lets through and a disabled control refuses.
//
// One watch on the whole application, started with the application object, does it for every
// modal window alike (the message and input boxes, every QDialog::exec, the file dialog, the
// about box): when one shows, every window outside it is disabled (each top window, which
// takes its own windows along), and the modal window itself is left as its caller made it, its
// default button and focus included. Nested modal windows stack: only the innermost acts, and
// each one closing gives the next one back. A window shown while one is open waits too. When
// the last one closes every window comes back as it was, its focused control included.
//
// A locked window is not drawn greyed: while it is locked its disabled colours are its
// inactive ones and its pictures and icons keep their colours, so it looks as any window
// behind a modal box looks; a control the program itself disabled keeps its disabled look.
#pragma once

class QWidget;

// The modal window the user answers now: the innermost box or modal dialog open, else null.
QWidget* TopModalWindow();

// The window the focus goes back to when a box or modal dialog has just closed and the window
// manager has not made any window active yet; null once a window is active again.
QWidget* WindowBackFromModal();
