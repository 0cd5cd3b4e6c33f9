// Why the system refused a write, where its error number alone does not say, and the marks
// of a folder that decide how a file in it can be written (the file writer's own part;
// nothing outside platform/files includes this).
#pragma once

#include "platform/files/FileReplace.h"

#ifndef Q_OS_WIN

class FilePlace;

// A folder's marks that no permission overrides.
struct FolderMarks
{
    bool appendOnly = false;  // new names may be made in it, and none removed or renamed
    bool immutable = false;   // no name may be made, removed or renamed in it
};

// The marks of the folder the place is in; none where the file system cannot say.
FolderMarks MarksOfFolder(const FilePlace &place);

// The cause a refused write of the file at `place` is said by: a refusal of this user (Denied,
// FolderNotWritable) where the file or its folder is marked immutable or append-only, which no
// permission overrides, is said as that; a new file refused in a folder that this user may
// write, or that is there with nothing at the name (PathNotFound), is a file system that makes
// no new files there (the process and system file systems). Any other cause comes back as it was.
FileWriteError WhyRefused(FileWriteError why, const FilePlace &place);

#endif
