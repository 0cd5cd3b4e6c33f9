// A file the disk did not take: the error log's entry, the box that tells the user, and the
// gathering that tells a long piece of work's failures once, at its end.
#pragma once

#include "platform/FileReplace.h"

#include <QList>
#include <QString>
#include <utility>

// Logs the failed save of path with the run-time error number of its cause (61 disk full,
// 70 permission denied, 76 path not found, else 75) and the cause in words, under `source`
// and `where`. While a FilesNotSavedGathering lives, the file is gathered for its end.
void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where);
// Names the file and says in a sentence what stays as it was (`kept`), with the cause when
// the caller knows it. Shown under the normal pointer even when the caller works under the
// hourglass.
void SayFileNotSaved(const QString &path, const QString &kept);
void SayFileNotSaved(const QString &path, const QString &kept, FileWriteError error);

// For work that saves as it goes and must not stop for a box (the update run): every file
// LogFileNotSaved logs while the gathering lives is kept, once, with its last cause, and
// SayIfAny names them all in one box at the end. Gatherings nest; the innermost gathers.
class FilesNotSavedGathering
{
public:
    FilesNotSavedGathering();
    ~FilesNotSavedGathering();
    FilesNotSavedGathering(const FilesNotSavedGathering &) = delete;
    FilesNotSavedGathering &operator=(const FilesNotSavedGathering &) = delete;

    void Add(const QString &path, FileWriteError error);
    const QList<std::pair<QString, FileWriteError>> &Files() const { return m_files; }
    // The "Files not saved" box: each file with its cause, then `kept`. False when it was
    // shown (some file was not saved), true when there was nothing to say.
    bool SayIfAny(const QString &kept) const;

private:
    QList<std::pair<QString, FileWriteError>> m_files;
    FilesNotSavedGathering *m_outer = nullptr;
};
