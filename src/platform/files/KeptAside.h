// What the writer keeps beside a file for the user: what a file held before a put-back, a
// damaged file's or a settings file's copy, and the copy of old bytes a write in place could not
// put back. Each is made new, under the first free name of the day ("<name>.damaged-<yyyyMMdd>",
// then "-2" to "-99", then numbers drawn at random), never over anything and never taken for
// one already there, whoever's it is and whatever it holds: a name another account holds means
// the next one, and no account can hold them all. Once made it is the user's: no save and no
// start reads, judges or removes it again (the writer's own part of FileReplace; nothing else
// includes this).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>

#include <functional>

#ifndef Q_OS_WIN

#include <sys/stat.h>

class FilePlace;
struct FileLook;

// The writer's door for a new file at `place`, made only where nothing stands (AlreadyThere
// otherwise), holding `bytes`, given `look` (or kept private where it cannot take it all).
FileWriteError WriteNewFileAt(const FilePlace &place, const QByteArray &bytes, const FileLook &look);

// Makes something under the first free name of the day for `fileName`, in the folder of
// `near`: `make` makes it at the place it is given (None; AlreadyThere where something came to
// stand there first, and the next name is tried; else why not). The name made in `name`.
FileWriteError UnderAFreeName(const FilePlace &near, const QByteArray &fileName,
                              const std::function<FileWriteError(const FilePlace &)> &make, QByteArray &name);

// `bytes` kept as a new file beside the file at `place` under the first free name of the day,
// with `look`. Its name in `name`.
FileWriteError KeepBeside(const FilePlace &place, const QByteArray &bytes, const FileLook &look, QByteArray &name);

// A copy of old bytes beside the file at `place` that could not be put back.
struct CopyToHand
{
    QByteArray name;
    struct stat status {};      // as it was taken
    const QByteArray *old = nullptr;  // the old bytes it holds, where they were read
    bool noted = false;         // a note follows them
};

// Makes the copy the user's: under the first free name of the day, holding just the old bytes.
// It is renamed there, its note taken off after, where that name is its only one; else (a
// second name, a backup's, keeps it as it is; a file system that gives no new name without a
// risk of replacing another) they are written there anew and the copy goes. Its name then, in
// the folder; its own where neither could be done: it stays as it is, its note on, for the next
// save or start to judge.
QByteArray HandOver(const FilePlace &place, const CopyToHand &copy);

// The copy the last failed write in place of the file at `place` handed to the user (`handed`),
// or left under its own name, its note on, for the words of its refusal (FileWriteErrorText).
struct CopyNoted
{
    QString path;  // empty: none noted
    bool handed = false;
};
void NoteCopyKept(const FilePlace &place, const QByteArray &name, bool handed);
CopyNoted CopyKeptOf(const QString &path);

#endif
