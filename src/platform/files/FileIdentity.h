// Whether two looks at a name saw the same file: the file writer's one test of identity
// (nothing outside the writer includes this).
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/stat.h>

inline bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif
