// A file the disk did not take: the error log's entry and the box that tells the user.
#pragma once

#include "platform/FileReplace.h"

#include <QString>

// Logs the failed save of path with the run-time error number of its cause (61 disk full,
// 70 permission denied, 76 path not found, else 75) under `source` and `where`.
void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where);
// Names the file and says in a sentence what stays as it was (`kept`). Shown under the
// normal pointer even when the caller works under the hourglass.
void SayFileNotSaved(const QString &path, const QString &kept);
