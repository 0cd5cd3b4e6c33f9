// A file the disk did not take: the error log's entry, the box that tells the user, and the
// gathering that tells a long piece of work's failures once, at its end.
#pragma once

#include "platform/files/AnsiText.h"
#include "platform/files/FileReplace.h"

#include <QList>
#include <QString>

// Logs the failed save of path with the run-time error number of its cause (61 disk full;
// 70 permission denied, the file's or its folder's, a read-only file system or a file marked
// unchangeable; 52 a name too long; 76 path not found, a circle of links too; 75 path/file
// access error for what is no file, a folder that makes no new files, a damaged file not kept
// aside, a file too large, and a write that failed otherwise) and the cause in words, under
// `source` and `where`; `about` (what the file was for, a page's address), when given, follows.
// Only the log: the caller says the failure in its box, or gathers it.
void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where,
                     const QString &about = {});
// Names the file and why the disk refused it, and says in a sentence what stays as it was
// (`kept`), unless the file was changed after all (CopyKeptAside: its cause says where the old
// bytes are). Shown under the normal pointer even when the caller works under the hourglass.
void SayFileNotSaved(const QString &path, const QString &kept, FileWriteError error);
// The box's first sentence: "The file <path> could not be saved: <cause>."
QString FileNotSavedSentence(const QString &path, FileWriteError error);
// The same box for a save that changes part of a file and so reads it first, when that read
// failed: "The file <path> could not be read: <cause>." and what stays (`kept`).
void SayFileNotRead(const QString &path, const QString &kept, FileReadError error);

// One file a long piece of work could not save, as its last save of it left it.
struct FileNotSavedEntry
{
    QString path;
    FileWriteError error = FileWriteError::Failed;
    // A file of that name was there before the refusal, and still holds what it held.
    bool existed = false;
    // What the refused save would have brought to the file is still in memory and shown,
    // until the program ends (or what shows it is read again from a file, which clears it).
    bool shown = false;
};

// For work that saves as it goes and must not stop for a box (the update run): each of its
// own saves the disk refused while the gathering lives is kept, once, with its last cause,
// so that its end names them all in one box. A later save of the same file that succeeds,
// whoever made it, takes the file off the list: only files whose last save failed are
// named. A save of the user's own during the work is not the work's: it is said in its own
// box and never gathered. Gatherings nest; the innermost gathers.
class FilesNotSavedGathering
{
public:
    FilesNotSavedGathering();
    ~FilesNotSavedGathering();
    FilesNotSavedGathering(const FilesNotSavedGathering &) = delete;
    FilesNotSavedGathering &operator=(const FilesNotSavedGathering &) = delete;

    // In the order of their first refusal.
    const QList<FileNotSavedEntry> &Files() const { return m_files; }

private:
    friend void GatherFileNotSaved(const QString &path, FileWriteError error, bool shown);
    friend void NoteFileSaved(const QString &path);
    friend void NoteFileNoLongerShown(const QString &path);

    QList<FileNotSavedEntry> m_files;
    FilesNotSavedGathering *m_outer = nullptr;
};

// A save of the work's own that the disk refused (logged already): while a gathering lives,
// the file is kept for its end with this cause; `shown` when what the refused bytes held is
// still in memory and shown. Nothing happens outside a gathering.
void GatherFileNotSaved(const QString &path, FileWriteError error, bool shown);
// A save that put the file on the disk whole: an earlier refusal of it is no longer named.
void NoteFileSaved(const QString &path);
// What showed a refused save's bytes was read again from a file: the refusal of path is still
// named, but no longer as shown.
void NoteFileNoLongerShown(const QString &path);
