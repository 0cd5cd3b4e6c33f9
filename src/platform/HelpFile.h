// Opens a topic of the program's help file by number through the desktop, or says in a
// box that the file or topic is not there; the help file itself is not part of the program.
#pragma once

#include <QString>

// The program's help-file setting: the help file's name, taken from the install folder
// when it is not an absolute path. A test may point it elsewhere.
QString &HelpFileSetting();
// The help file's full path.
QString HelpFilePath();

// Opens topic `topic` of the help file. A help file that is a single file opens with the
// topic number as the address's fragment; a help folder opens the topic's own page,
// "<topic>.htm" or "<topic>.html"; the desktop's viewer picks its own window. When the
// file or the topic's page is missing, a box names the file and the topic at once (false);
// otherwise the topic is handed to the desktop (true), and when no program there opens it
// a box says so from the event loop, as ShellOpen's `onFailed`: in the caller's next yield
// if it has one, else once it has returned.
bool OpenHelpTopic(int topic);
