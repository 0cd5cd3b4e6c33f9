// A data file that could not be read: the error log's entry, and the box that names the file
// and the cause, once for as long as the file keeps failing the same way.
#pragma once

#include "platform/files/AnsiText.h"

#include <QString>

// Logs the failed read of path (the path/file access error, with the cause in words) under
// `source` and `where`, and says it in a box: "The file <path> cannot be read: <cause>.", then
// `then`, a sentence of what the program does without it. The box is shown once for a file and
// its cause: a later read that fails the same way is only logged, until a read of the file
// goes through (NoteFileRead) or it fails for another cause.
void ReportFileNotRead(const QString &path, FileReadError error, const QString &then, const QString &source,
                       const QString &where);
// A read of path went through: its next failure is said again, and it may be saved over.
void NoteFileRead(const QString &path);
// A read of path failed, for a reader that says nothing (a table read in the midst of an
// update run): like ReportFileNotRead, it is not saved over until a read goes through.
void NoteFileNotRead(const QString &path, FileReadError error);
// True while the last read of path failed with the file there (any cause but a missing file)
// and the file is there still: a save over it would replace what it holds with what was never
// read from it, so the program's savers refuse it (FileWriteError::NotReadNotSavedOver) until
// a read goes through.
[[nodiscard]] bool LastReadFailed(const QString &path);
// Forgets what was said (tests).
void ResetFilesNotRead();
