// Writing a user's file in place, for a file whose new copy could not carry all the old one
// has (a second link, an access list or attribute it cannot be given, an owner or group this
// writer cannot give) or cannot be made beside it (a folder this user may not write, or one
// marked append-only): the file keeps its inode, and with it all but its bytes. Its old bytes
// are first kept whole beside it where the folder takes a copy, with a note of what the write
// is to leave, so that a write cut short by a kill is put back from them at the next start or
// save, and a finished one is known as such (PutBackPlan.h); a failure part way puts them back
// at once (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

#include <sys/stat.h>

class FilePlace;

struct InPlaceOutcome
{
    int error = 0;             // 0 once the file holds the new bytes; else why not (errno)
    bool copyNotMade = false;  // the error came from making the copy in the file's folder
    bool leftCut = false;      // the file could not be put back, and no copy was kept
    // The file could not be put back: the copy of its old bytes stays beside it, under this
    // name, still with its note, for the caller to hand to the user; "" where none stays.
    QByteArray copy;
    struct stat copyStatus {};
    QByteArray old;            // the old bytes
};

// Makes the regular file at `place` hold exactly `bytes`, keeping it the same file. First its
// old bytes go, flushed, to ".<name>.brixold-XXXXXX" beside it, followed by a note of what the
// write is to leave (CutWriteNote.h): private (its owner and group the file's, where the writer
// may give them), so that no other account may read it or hold its lock, and locked while the
// write runs; the room for the new bytes is asked of the disk; a failure there leaves the file
// untouched. Where no copy can be made beside it (`copyBeside` false: the folder is marked
// append-only or immutable, which would keep the copy for good; the system refuses this user a
// new name there; the file system gives no new name without a risk of replacing another file),
// or the old or new bytes are more than a copy is made of (kMaxCopiedBytes), the old bytes are
// held in memory only. Then the file is written from its start, cut to the new length and
// flushed. A failure part way puts the old bytes back; only where that fails too does the copy
// stay (`copy`). Once the file is whole, the copy is removed.
InPlaceOutcome WriteInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside);

// Puts `bytes` back in the file at `place`, still the same file and unchanged since it was
// read as `read`: it keeps its inode, and the room is asked of the disk first. 0, or the number
// of the error.
int PutBackInPlace(const FilePlace &place, const struct stat &read, const QByteArray &bytes);

#endif
