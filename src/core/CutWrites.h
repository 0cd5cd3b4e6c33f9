// Files whose last write in place was cut short (the program stopped while it wrote them), or
// may have been, found at the start or before a later save of the same file: what each held
// before is put back by the writer, or kept for the user beside it under a name of its own, and
// said here, in the error log and in one box that names each file and each copy.
#pragma once

#include "platform/files/FileReplace.h"

#include <QList>

// Logs each and says them all in one box; nothing for an empty list.
void SayCutWrites(const QList<CutWrite> &cut);

// From now on a save that first puts back its file's cut write (a file the start does not
// look at, such as an export) says so once the program is back at its top level, not inside
// the save or the handler that made it.
void SayCutWritesOfLaterSaves();
