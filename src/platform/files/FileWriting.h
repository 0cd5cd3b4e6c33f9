// The writer's steps on an open file, shared by its two ways of replacing one (a new file
// renamed over the old, and the old file written in place): every byte written, flushed, and
// the tests' look at the file before each piece (the writer's own part of FileReplace;
// nothing else includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

// Every byte at the file's offset, or the number of the error that stopped the writing: a
// short write is followed by another, which then reports why the disk takes no more. The
// tests' probe is run with `watched` before each piece (not when it is empty).
int WriteAll(int fd, const QByteArray &bytes, const QByteArray &watched);

// The file's bytes (and its length) on the disk; -1 with errno set when the disk refused.
int SyncData(int fd);

// The file's bytes from its start, however long it is by now, up to `cap` bytes: 0, EFBIG
// where it holds more, or the number of the error. `sizeHint` (its size when last asked) only
// sizes the first read, never past the cap.
int ReadAllBytes(int fd, qint64 sizeHint, qint64 cap, QByteArray &bytes);

class FilePlace;

// A name made or changed in the place's folder reaches the disk. A folder that cannot be
// flushed (one this user may not read) changes nothing: the name is in place either way.
void SyncFolder(const FilePlace &place);

// Runs the tests' probe (SetReplaceFileProbe) with the file's name, where one is set.
void RunProbe(const QByteArray &watched);
// Runs the tests' probe of the look's steps (SetReplaceFileLookProbe), where one is set.
void RunLookProbe(const QByteArray &watched);

#endif
