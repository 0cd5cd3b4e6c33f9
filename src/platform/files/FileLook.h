// What a file has besides its bytes (owner, group, mode, access list and extended attributes),
// given to a new file made private, in the one order that never opens it to anyone the file it
// stands for keeps out: owner and group first, then the attributes (the access list among them)
// while it is still owner-only, then the mode (the file writer's own part; nothing outside
// platform/files includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

#include <sys/stat.h>
#include <sys/types.h>

// The file whose look a new file takes: its status, and a path that names it for the
// attribute calls (FilePlace::Named).
struct FileLook
{
    struct stat status {};
    QByteArray named;
};

// The answer where the new file cannot take the whole look (an owner, a group, an attribute or
// the mode it may not be given): what it was given is no wider than the look.
constexpr int kLookNotCarried = -1;

// Gives `fd` (a file just made with mode 0600, less the umask) the look of `look`, or, with no
// look, the usual mode of a new file (0666 less the umask; where the file system keeps a fixed
// mode for its files, that one). 0, kLookNotCarried, or the number of the error.
// `attributes` false gives owner, group and mode only (a cache page). An owner or group that
// cannot be given narrows the mode as KeepOwnerAndGroup says: whoever is in the new group, or
// in the old one, gets nothing the old file did not give them.
// The tests' look probe is run with `watched` after each step.
int GiveLook(int fd, const FileLook *look, bool attributes, const QByteArray &watched);

// The process's umask, as the writer reads it (once; ReadUmaskAgain reads it again).
mode_t Umask();

// A file system of fixed modes (vfat, exfat, a FUSE one) refuses to set any other mode, even
// to the file's owner, by one of these numbers.
bool ModesFixed(int number);

#endif
