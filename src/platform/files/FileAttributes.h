// A file's extended attributes carried to the new file that replaces it: its access list
// (which the system keeps as the attribute "system.posix_acl_access"), the user's own
// attributes and the security ones this writer may set (the writer's own part of
// FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

// Gives the new file (`to`, open) exactly the attributes the file at `from` has, with their
// values: each one copied, and one the new file took from its folder (an inherited access
// list) that the old file does not have removed. False when the new file cannot be given
// them all (a file system without them, an attribute this writer may not set or read); the
// new file then cannot stand in for the old one.
bool CarryAttributes(const QByteArray &from, int to);

#endif
