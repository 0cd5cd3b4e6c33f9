// Replacing a file whole: the new bytes go to a temporary file of its own beside the file,
// which is renamed over it only once every byte was written; any failure removes the
// temporary file and leaves the old file as it was.
//
// One writer, three doors, each for one kind of file:
// - WriteFileAtomic / WriteAnsiFileAtomic (AnsiText.h): a file the user keeps (settings,
//   sets, the portfolio, LayOut.dat, exports, report pages): FileKind::UserFile.
// - WriteCacheFile (CacheFile.h): a downloaded page, fetched again when lost:
//   FileKind::CachePage.
// - ReplaceFile: the writer itself, for the two above; nothing else calls it.
//
// The temporary file is ".<name>.brixnew-XXXXXX" (hidden, six letters or digits), locked
// while it is written. A process killed part way leaves it behind; the first replacement
// in that folder in a later run, and the start-up (RemoveSaveLeftovers), remove such files
// that no running writer holds. No other file is ever removed.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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
// The temporary file is made readable by its owner only and takes the old file's mode
// (a new file's: the usual one) before its first byte, so that no one reads the new
// bytes of a private file while they are written.
bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error = nullptr);

// The file a user's file replacement writes: the path itself, or for a link its final
// target (which may not exist yet: the replacement makes it, and the link stays a link).
// Empty for links that go round in a circle or more than 128 deep.
QString FinalLinkTarget(const QString &path);

// The cause in words, for a message: "the disk is full", "the file is too large ...".
QString FileWriteErrorText(FileWriteError error);

// Removes what replacements cut short left in `folder` (and its subfolders when
// `subfolders`): only regular files of this user under the temporary name above, and only
// those no writer holds now. Returns how many it removed.
int RemoveSaveLeftovers(const QString &folder, bool subfolders = false);

// Tests: called with the temporary file's name once it exists and again before each piece
// of the new bytes is written; an empty function ends it.
void SetReplaceFileProbe(std::function<void(const QByteArray &temporary)> probe);
