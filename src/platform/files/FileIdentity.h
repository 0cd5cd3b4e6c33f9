// Whether two looks at a name saw the same file, and whether it changed between them: the file
// writer's one test of identity (nothing outside the writer includes this).
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/stat.h>

inline bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same file, of the same length and time of change, as when it was last looked at.
inline bool Unchanged(const struct stat &a, const struct stat &b)
{
    return SameFile(a, b) && a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

#endif
