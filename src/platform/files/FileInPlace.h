// Writing a user's file in place, for a file whose new copy could not carry all the old one
// has (a second link, an access list or attribute it cannot be given, an owner or group this
// writer cannot give) or cannot be made beside it (a folder this user may not write, or one
// marked append-only): the file keeps its inode, and with it all but its bytes. Its old bytes
// are first kept whole beside it where the folder takes a copy, with a note of what the write
// is to leave, so that a write cut short by a kill is put back from them at the next start or
// save, and a finished one is known as such (PlanPutBack); a failure part way puts them back
// at once (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

#include <sys/stat.h>

class FilePlace;

struct InPlaceOutcome
{
    int error = 0;             // 0 once the file holds the new bytes; else why not (errno)
    bool copyNotMade = false;  // the error came from making the copy in the file's folder
    bool copyKept = false;     // the file could not be put back: the copy stays beside it
    bool leftCut = false;      // the file could not be put back, and no copy could be kept
};

// Makes the regular file at `place` hold exactly `bytes`, keeping it the same file. First its
// old bytes go, flushed, to ".<name>.brixold-XXXXXX" beside it, followed by a note of what the
// write is to leave (CutWriteNote.h): private (its owner and group the file's, where the writer
// may give them), so that no other account may read it or hold its lock, and locked while the
// write runs; the room for the new bytes is asked of the disk; a failure there leaves the file
// untouched. Where the folder takes no new name (`copyBeside` false: it is marked append-only
// or immutable, which would keep the copy for good; or the system refuses this user a new file
// there), or the old or new bytes are more than a copy is made of (kMaxCopiedBytes), the old
// bytes are held in memory only. Then the file is written from its start, cut to the new
// length and flushed. A failure part way puts the old bytes back, and only where that fails too
// is the copy left (`copyKept`), its note taken off so that it holds just the old bytes. Once
// written, the copy is removed.
InPlaceOutcome WriteInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside);

// What the copies that writes in place left beside a file say should be done with it. Only
// this user's copies are taken (owned by this user, or by the file's owner where the file is
// there: the owner root gives a copy of another's file), each a regular file of one link, the
// same file when opened as when looked at, and no longer than a copy the writer makes; any
// other copy of that name is left alone, never opened. The copies it took stay locked until
// it is gone.
class PutBackPlan
{
public:
    PutBackPlan() = default;
    ~PutBackPlan();
    PutBackPlan(const PutBackPlan &) = delete;
    PutBackPlan &operator=(const PutBackPlan &) = delete;
    PutBackPlan(PutBackPlan &&other) noexcept;

    bool busy = false;                            // a writer holds a copy: its write is under way
    FileWriteError error = FileWriteError::None;  // why the copies or the file could not be read
    QList<QByteArray> copies;                     // the copies taken, to go once the file is whole
    QList<struct stat> copiesAsTaken;             // each as it was opened
    // The file holds a write cut short: `bytes` go back, from the copy `copy` (as it was opened:
    // `copyStatus`). Otherwise the file stays as it is and the copies simply go: the last write
    // finished, or never changed it, or the file was written by other means since.
    bool putBack = false;
    QByteArray bytes;
    QByteArray copy;
    struct stat copyStatus {};
    bool copyNoted = false;
    bool fileThere = false;
    struct stat file {};  // the file as read
    QByteArray held;      // what it held then

private:
    friend PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names);
    QList<int> m_locks;
};

// Judges the file at `place` by the copies named `names` in its folder: newest first, each
// copy's note says whether what the file holds is what its write was to leave, the old bytes,
// a cut write of those (whose old bytes are then what the file held before: the next older
// copy judges them in turn), or none of them; a copy without a note is taken as a cut write's.
PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names);

// Puts the plan's bytes back in the file it read, still the same file and unchanged since: it
// keeps its inode. 0, or the number of the error.
int PutBackInPlace(const FilePlace &place, const PutBackPlan &plan);

// Removes the copies the plan took, each still the file it took.
void RemoveCopies(const FilePlace &place, const PutBackPlan &plan);

// The copy the plan's bytes come from, left for the user where they could not be put back:
// its note is taken off, so that it holds just those bytes, as the box that names it says.
void LeaveCopyForTheUser(const FilePlace &place, const PutBackPlan &plan);

#endif
