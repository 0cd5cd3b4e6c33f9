// What a run of the program writes in the file it holds its one-run lock by: its process, its
// machine, the machine's boot and the process's start, so that a run that finds the file can
// tell whether the run it names still runs; and who holds a lock the system keeps on a file
// (the one-run lock's own part; nothing outside platform/files includes this).
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

struct RunStamp
{
    qint64 process = 0;
    QByteArray host;     // empty in an earlier version's file (its process alone), or another
                         // program's: this machine
    QByteArray boot;     // the system's boot id; empty where it is not known
    QByteArray started;  // the process's start, in clock ticks since the boot; empty where not known
};

// This run's stamp, and the bytes it is written as: the process, then "host=", "boot=" and
// "started=" lines.
RunStamp OwnRunStamp();
QByteArray RunStampBytes(const RunStamp &stamp);
// The stamp in a lock file's bytes; false where there is none (an empty file: a run between
// making its file and writing it).
bool ReadRunStamp(const QByteArray &bytes, RunStamp &stamp);

enum class RunIs {
    Running,           // a process of this user's on this machine, started when the stamp says
    Gone,              // no such process runs here any more (or it is no longer that process)
    OnAnotherMachine,  // named by another machine, where nothing can be asked from here
};
RunIs WhereRuns(const RunStamp &stamp);

// The processes the system lists as holding a lock taken with flock() on the file `held`
// (/proc/locks); none where it lists none, or none it shows to this process.
QList<qint64> FlockHolders(const struct stat &held);
// The account a process runs as; -1 where this process cannot see it (it ended, or the system
// hides other accounts' processes).
long ProcessOwner(qint64 process);

#endif
