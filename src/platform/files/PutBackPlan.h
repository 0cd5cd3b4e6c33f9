// What the copies that writes in place left beside a file say should be done with it: the
// judgement of each copy by what the file holds (the writer's own part of FileReplace; nothing
// else includes this).
#pragma once

#include "platform/files/CutWriteNote.h"
#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

#include <sys/stat.h>

class FilePlace;

// What becomes of one copy.
enum class CopyVerdict {
    Goes,       // removed without a word: the file is past it (its write finished, never began,
                // or the file was written since), or its bytes went back
    GoesBack,   // its old bytes go back in the file: the last write was cut short
    ToTheUser,  // kept for the user under a name of its own, and said: it cannot be judged (no
                // note, or it or the file could not be read), or its bytes could not go back
};

struct TakenCopy
{
    QByteArray name;
    struct stat status {};  // as it was opened (as it was looked at, where it could not be)
    KeptCopy kept;          // its bytes as the writer kept them, where they were read
    // Why its bytes were not read (the number of the error; EFBIG: longer than a copy the writer
    // makes), or 0.
    int unread = 0;
    CopyVerdict verdict = CopyVerdict::Goes;
};

// Only this user's copies are taken (owned by this user, or by the file's owner where the file is
// there: the owner root gives a copy of another's file), each a regular file, not the file itself,
// the same file when opened as when looked at; any other copy of that name is left alone, never
// opened. A copy is never read past what the writer copies (CopyReadCap). The copies taken stay
// open, and locked, until the plan is gone.
class PutBackPlan
{
public:
    PutBackPlan() = default;
    ~PutBackPlan();
    PutBackPlan(const PutBackPlan &) = delete;
    PutBackPlan &operator=(const PutBackPlan &) = delete;
    PutBackPlan(PutBackPlan &&other) noexcept;

    bool busy = false;      // a writer holds a copy: its write is under way, nothing is done
    QList<TakenCopy> copies;  // newest first
    bool fileUnread = false;  // the file is there, but could not be read: no copy is judged
    bool fileThere = false;
    struct stat file {};    // the file as read
    QByteArray held;        // what it held then (where it was no longer than a copy is made of)
    // The copy whose old bytes go back (GoesBack), and those bytes; -1 where none go back.
    qsizetype from = -1;
    QByteArray bytes;

private:
    friend PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names);
    QList<int> m_held;
};

// Judges the file at `place` by the copies named `names` in its folder. The copies with a note,
// newest first: each note says whether what the file holds is what its write was to leave (it
// finished), the old bytes (it never began), a cut write of those (its old bytes then go back,
// and are what the file held before it: the next older copy judges them in turn), or none of
// them (written by other means since). A copy without a note (an earlier version's) is never put
// back: it goes without a word where the file holds its bytes; else it is the user's (a file
// shorter than it may be a save that finished, or a failed save an earlier version said it kept
// that copy for), as is a copy longer than any the writer makes, one that could not be read, and
// every copy where the file could not be read.
PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names);

#endif
