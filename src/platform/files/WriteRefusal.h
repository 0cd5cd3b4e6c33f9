// Why the system refused a replacement, where its error number alone does not say (the
// file writer's own part; nothing outside it includes this).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>

#ifndef Q_OS_WIN

// The cause a refused replacement of `target` (the file as the system finds it) is said by:
// a refusal of this user (Denied, FolderNotWritable) where the file or its folder is marked
// immutable or append-only, which no permission overrides, is said as that; a new file that
// could not be made in a folder that is there (PathNotFound) is a file system that makes no
// new files there. Any other cause comes back as it was.
FileWriteError WhyRefused(FileWriteError why, const QByteArray &target);

#endif
