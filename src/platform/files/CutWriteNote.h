// The note a write in place leaves in its copy of the old bytes, after them: what the write was
// to leave, so that the next start tells a write cut short from one that finished, and both
// from a file put back or written by other means since (the writer's own part of FileReplace;
// nothing else includes this).
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The most bytes, old or new, a write in place keeps a copy of beside its file: the program's
// files are far smaller, and a larger one keeps its old bytes in memory only. No copy is read
// past what such a write makes (MaxCopyBytes with its note, CopyReadCap).
constexpr qint64 kMaxCopiedBytes = 64 * 1024 * 1024;
qint64 MaxCopyBytes();

// How many of a copy's last bytes tell whether it may have a note.
constexpr qint64 kNoteEndLength = 40;
// How far a copy is ever read, by its last bytes (`end`, up to kNoteEndLength of them): one that
// ends as a note ends, to MaxCopyBytes(); any other to kMaxCopiedBytes, the most a copy without a
// note holds.
qint64 CopyReadCap(QByteArrayView end);

// The note of a write of `bytes` over `old`, to follow the old bytes in the copy: the sizes of
// both and a sum of each piece of the new bytes.
QByteArray NoteOfWrite(const QByteArray &old, const QByteArray &bytes);

// A copy as the writer kept it: the old bytes, and, where it has a note, what the write was to
// leave. A copy made before the writer noted, or one left for the user (its note taken off, so
// that it holds just the old bytes), has none.
struct KeptCopy
{
    QByteArray old;
    bool noted = false;
    qint64 newSize = 0;
    qint64 piece = 0;      // the length of the pieces summed
    QByteArray sums;       // a sum of each piece of the new bytes
};
KeptCopy ReadKeptCopy(const QByteArray &copy);

// What the file holds, by the copy's note.
enum class AfterTheWrite {
    Finished,   // what the write was to leave: it finished
    Untouched,  // the old bytes: the write stopped before it changed the file
    Cut,        // the old bytes partly written over by the new ones (or partly put back): cut short
    Other,      // anything else: written or put back by other means since
};
AfterTheWrite JudgeFile(const KeptCopy &copy, const QByteArray &file);
