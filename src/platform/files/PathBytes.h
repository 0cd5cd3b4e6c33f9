// A path's folder and a name joined to a folder, on the bytes the system holds (the file
// writer's own part; nothing outside it includes this).
#pragma once

#include <QByteArray>

// The folder part of a path as the system reads it: "." for a bare name, "/" for the root.
QByteArray FolderOf(const QByteArray &path);

// `name` (a name or a relative path) inside `folder`, with one slash between them.
QByteArray JoinInFolder(const QByteArray &folder, const QByteArray &name);
