// The writer's temporary files and the copies it keeps aside: their names, their making, the
// sweep of what a killed writer left of the program's own files, and the copies that tell of a
// write in place cut short (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

#include <sys/types.h>

class FilePlace;

// A new file beside the file at `place` under a temporary name no other file has (its name in
// the folder in `name`), created with `mode` (less the umask) and locked while open. -1 with
// errno set when none can be made.
int CreateTemporary(const FilePlace &place, QByteArray &name, mode_t mode);

// A name for a copy of the old bytes, for a temporary name: the same length, so that it fits
// wherever the temporary one did, another mark, so that no sweep takes it, and letters of its
// own, so that no one who sees the temporary name knows the copy's before it is made.
QByteArray KeptName(const QByteArray &temporary);

// The answer of RenameToFreeName on a file system that renames only over what is there and
// makes no second name of a file either (a FUSE one of libfuse 2: FAT, older exFAT): no new
// name can be given there without a risk of replacing another file.
constexpr int kNoNameKeeps = -2;

// A name no other file has: `from` renamed to `to` in the place's folder, never over another
// file (EEXIST where one is there). On a file system that cannot rename so, `to` is made as a
// second name of the file and `from` removed; where it makes no second name either,
// kNoNameKeeps, and nothing is renamed. 0, or the number of the error.
int RenameToFreeName(const FilePlace &place, const QByteArray &from, const QByteArray &to);

// The system refuses this user a new name in the folder (its permissions, or a mark on it): no
// new file and no copy can be made there.
bool FolderTakesNoNewName(int number);

// Before a write of the file at `place`: removes what saves of that same file cut short left
// beside it, and gives the names of the copies kept of it by writes in place cut short.
// `fresh`: the folder is read now (a file written in place, whose copies a save of it may have
// left since); else as it was at the first write in that folder in this run, which is read once
// (a cache page, or a file replaced whole: an update run writes thousands).
QList<QByteArray> LookBeside(const FilePlace &place, bool fresh);

// The copies of old bytes kept beside files in the place's folder, by the name of the file
// each was kept for as far as its name keeps it.
QList<QByteArray> KeptCopiesIn(int folder);
// The name of the file a copy or a temporary file was made for, as far as its name keeps it.
QByteArray MadeFor(const QByteArray &leftover);
// Whether `leftover` (a temporary or kept name) was made for the file `name` in `folder`.
bool IsLeftoverOf(const QByteArray &leftover, const QByteArray &name, int folder);

#endif
