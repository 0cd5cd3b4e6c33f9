// Writing a user's file in place, for a file whose new copy could not carry all the old one
// has (a second link, an access list or attribute it cannot be given, an owner or group this
// writer cannot give): the file keeps its inode, and with it all but its bytes. Its old bytes
// are first kept whole beside it, so that a write cut short is put back from them, and where
// even that fails, or the program is killed part way, they are still there (the writer's own
// part of FileReplace; nothing else includes this).
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

struct InPlaceOutcome
{
    int error = 0;             // 0 once the file holds the new bytes; else why not (errno)
    bool copyNotMade = false;  // the error came from making the copy in the file's folder
    bool copyKept = false;     // the file could not be put back: the copy stays beside it
};

// Makes the regular file at `target` hold exactly `bytes`, keeping it the same file. First its
// old bytes go, flushed, to ".<name>.brixold-XXXXXX" beside it (private; given the file's
// owner and group where the writer may) and the room for the new bytes is asked of the disk;
// a failure there leaves the file untouched. Then the file is written from its start, cut to
// the new length and flushed. A failure part way puts the old bytes back, and only where
// that fails too is the copy left (`copyKept`); a copy is never removed by the sweep of
// leftovers. Once written, the copy is removed.
InPlaceOutcome WriteInPlace(const QByteArray &target, const QByteArray &bytes);

#endif
