// The replacement's temporary files: their names, their making, and the sweep of those a
// killed writer left (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

#include <sys/types.h>

// A new file beside `target` under a temporary name no other file has, created with `mode`
// (less the umask) and locked while open; its name in `name`. -1 with errno set when none
// can be made.
int CreateTemporary(const QByteArray &target, QByteArray &name, mode_t mode);

// A replacement of `target` first removes what saves of that same file cut short left beside
// it (the folder is read at its first replacement in this run).
void SweepOnce(const QByteArray &target);

#endif
