// Replacing a file whole: the new bytes go to a temporary file of its own beside the file,
// which is renamed over it only once every byte was written; any failure removes the
// temporary file and leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Why a replacement failed.
enum class FileWriteError { None, DiskFull, TooLarge, Denied, PathNotFound, Failed };

enum class FileKind {
    // A file the user keeps (settings, data files, exports): a link is followed and its
    // target replaced, the old file's permissions are kept, a file this user may not
    // write is refused, and the new bytes and their name are flushed to the disk before
    // the call returns.
    UserFile,
    // A downloaded page, fetched again when lost: only written whole and renamed, nothing
    // flushed (after a power cut the old page, the new one or none may be there).
    CachePage,
};

// True when the file at path holds exactly bytes. False when it could not be written
// whole; the old file (or no file) is then there as before, and `error` says why.
bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error = nullptr);
