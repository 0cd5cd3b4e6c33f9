// Writing a user's file in place, for a file whose new copy could not carry all the old one
// has (a second link, an access list or attribute it cannot be given, an owner or group this
// writer cannot give) or cannot be made beside it (a folder this user may not write, or one
// marked append-only): the file keeps its inode, and with it all but its bytes. Its old bytes
// are first kept whole beside it where the folder takes a copy, so that a write cut short by
// a kill is put back from them at the next start or save (PutBackCutWrite); a failure part way
// puts them back at once (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

class FilePlace;

struct InPlaceOutcome
{
    int error = 0;             // 0 once the file holds the new bytes; else why not (errno)
    bool copyNotMade = false;  // the error came from making the copy in the file's folder
    bool copyKept = false;     // the file could not be put back: the copy stays beside it
    bool leftCut = false;      // the file could not be put back, and no copy could be kept
};

// Makes the regular file at `place` hold exactly `bytes`, keeping it the same file. First its
// old bytes go, flushed, to ".<name>.brixold-XXXXXX" beside it, with the file's owner, group,
// access list and mode (private where it cannot take them all), locked while the write runs;
// the room for the new bytes is asked of the disk; a failure there leaves the file untouched.
// Where the folder takes no new name (`copyBeside` false: it is marked append-only or
// immutable, which would keep the copy for good; or the system refuses this user a new file
// there), the old bytes are held in memory only. Then the file is written from its start, cut
// to the new length and flushed. A failure part way puts the old bytes back, and only where
// that fails too is the copy left (`copyKept`). Once written, the copy is removed.
InPlaceOutcome WriteInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside);

struct PutBackOutcome
{
    bool busy = false;  // a writer holds the copy now: its write is under way, not cut short
    int error = 0;      // why the file could not be put back; the copies then stay
    QByteArray copy;    // the copy the bytes came from
};

// Puts back in the file at `place` the bytes a write in place that was cut short kept beside
// it (`copies`, names in its folder: the oldest holds what the file held before the first cut
// write), the file kept the same file (a file gone since is made again from the copy), and
// removes the copies.
PutBackOutcome PutBackCutWrite(const FilePlace &place, const QList<QByteArray> &copies);

#endif
