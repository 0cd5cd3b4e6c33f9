// The one writer of every file the program writes: a replace, a new file, an append, a copy
// kept aside, a cache page. Each door goes through the same steps, so that every rule below
// holds for all of them:
// - The path is walked as the system walks it (FilePlace.h): folders on the way, links among
//   them, are followed; a link at its end is judged by the system's rule for shared sticky
//   folders, then followed. From there on the file is named relative to its folder's
//   descriptor only, so that what was judged is what is written.
// - Only a regular file is ever replaced or appended to: a folder, a device, a pipe or a socket
//   in its place is refused (FileWriteError::NotAFile) and never opened.
// - A new file is made private and given, in this order, its owner and group, its access
//   list and attributes, then its mode (FileLook.h): no one the file it stands for keeps out
//   may open it at any moment. A copy kept aside takes its file's look the same way, or stays
//   private.
// - A replacement writes a temporary file beside the file, ".<name>.brixnew-XXXXXX" (hidden,
//   six letters or digits; a name too long for that is shortened so that the whole stays within
//   what the system allows), locked while it is written, and renames it over the file once
//   every byte is there; any failure removes it and leaves the old file as it was. Should
//   another writer's sweep take it in a moment it is not locked (before its lock, after its
//   close), it is written again. A process killed part way leaves it behind: a later run's first
//   replacement of the same file removes it, and the start-up removes those of the files the
//   program writes in its own folders (RemoveSaveLeftovers), each only when no running writer
//   holds it. A name of that form made for any other file is the user's and stays.
// - A new file is put under its name only where nothing stands there (a rename that does not
//   replace, or a second name then the first removed); on a file system that does neither it
//   is made under its own name at once, as in a folder marked append-only.
// - A user's file that a new file cannot stand in for (a second link, a look the new file
//   cannot be given) or cannot be made beside (a folder this user may not write, one marked
//   append-only or immutable) is written in place (FileInPlace.h), its old bytes kept beside it
//   as ".<name>.brixold-XXXXXX" while the folder takes one, with a note of what the write is to
//   leave. Every such save first looks at what lies beside its file, so that a file has at most
//   one copy. The copy lives for the save that made it, which removes it however it ends, unless
//   the old bytes could not be put back: then it is the user's at once, under a name the user
//   sees (KeptAside.h, "<name>.damaged-<yyyyMMdd>"), which no save or start reads, judges or
//   removes again. A copy a kill left is judged at the next start (PutBackCutWrites) or before
//   the next save of that file: a write cut short is put back from it, and said, what the file
//   held kept aside; a write that finished, or a file written by other means since, is left as
//   it is. Only this user's own copies are ever taken.
//
// The doors: WriteFileAtomic / WriteAnsiFileAtomic (AnsiText.h) for a file the user keeps;
// WriteNewFile for one made only where none is; CopyFileAside and KeepCopyAside;
// AppendFileBytes (AnsiText.h); WriteCacheFile (CacheFile.h) for a downloaded page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>

class QDate;

// Why a replacement failed.
enum class FileWriteError {
    None,
    DiskFull,
    TooLarge,
    Denied,              // this user may not write to the file itself, or replace it (a shared folder)
    PathNotFound,        // its folder does not exist
    Failed,
    NotAFile,            // a folder, a device, a pipe or a socket is there: it is never replaced
    LinkLoop,            // more levels of links than the system follows (40), a circle among them
    FolderNotWritable,   // the new file is made beside the old one, and this user may not write its folder
    ReadOnlyFileSystem,  // the file system it is on is mounted read-only
    Unchangeable,        // the file is marked immutable or append-only, which no permission overrides
    FolderUnchangeable,  // its folder is marked so
    NameTooLong,         // a name on its path, or the whole path, is longer than the system takes
    NotCreatable,        // its folder is there, but the file system there makes no new files (/proc)
    // Never from the writer: a data file found damaged, which could not be copied aside, is
    // not saved over, as the save would lose what could not be read of it.
    DamagedNotKept,
    // Never from the writer: a data file that is there but could not be read is not saved over
    // until a read of it goes through, as the save would replace what it holds with a table
    // that never held it.
    NotReadNotSavedOver,
    // The path passes a link in a folder that everyone may write and whose sticky bit is set
    // (a temporary folder), owned by neither this user nor the folder's owner: the system's
    // own rule for such links, held whatever the machine's setting.
    LinkInSharedFolder,
    // A file written in place stopped part way and its old bytes could not be put back: they
    // are the user's, kept beside it under a name of their own (FileWriteErrorText with the
    // file's path names it).
    CopyKeptAside,
    // A file written in place stopped part way, its old bytes could not be put back, and its
    // folder took no copy of them.
    LeftCut,
    // A new file or a copy aside is made only where nothing stands at its name.
    AlreadyThere,
    // Never from a save: a copy of what a file held, beside it, is longer than any the writer
    // makes, and is not read.
    TooLargeToPutBack,
};

enum class FileKind {
    // A file the user keeps (settings, data files, exports): a link at its path's end is
    // judged and followed, and its target replaced; only the bytes change: the old file's
    // owner, group, mode, access list and extended attributes come to the new file, or the
    // old file is written in place (see above). A file this user may not write is refused,
    // and the new bytes and their name are flushed to the disk before the call returns.
    UserFile,
    // A downloaded page, fetched again when lost: only written whole and renamed, nothing
    // flushed (after a power cut the old page, the new one or none may be there). It keeps
    // the old page's mode (a new page gets the usual one, 0666 less the umask), and has it
    // from its temporary file's creation; only a page whose owner or group is not what this
    // writer's new files get is made private first and given them, as a user's file is.
    CachePage,
};

// True when the file at path holds exactly bytes. False when it could not be written
// whole; the old file (or no file) is then there as before, and `error` says why (only
// CopyKeptAside and LeftCut say otherwise).
// A cache page whose old group cannot be kept grants the group and others only what both had
// before: the new page is open to no one the old one was not (a set-id bit not kept either).
bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error = nullptr);

// A user's file made only where nothing stands at path (AlreadyThere otherwise, a link to a
// file not made yet is written through), whole or not at all, with the usual mode of a new
// file (0666 less the umask).
bool WriteNewFile(const QString &path, const QByteArray &bytes, FileWriteError *error = nullptr);

// A copy of the file at `from`, kept as the new file `to` (made only where nothing stands
// there): read through the same walk, and given `from`'s owner, group, access list and
// attributes and mode, or kept private where it cannot take them all: never wider than its file.
bool CopyFileAside(const QString &from, const QString &to, FileWriteError *error = nullptr);

// A copy of the file at `path`, kept beside `path` as a new file under the first free name of
// the day (DamagedCopyPath: the numbered names, then numbers drawn at random past them): read
// and given its look as CopyFileAside does. A name anything stands at, whoever's it is and
// whatever it holds, means the next one; no account can hold them all. The same bytes kept
// aside by an earlier call of this run are not kept again: that copy is named, where it is
// still there. The copy's path in `kept`.
bool KeepCopyAside(const QString &path, QString *kept, FileWriteError *error = nullptr);

// "<path>.damaged-<yyyyMMdd>", and "-<n>" after it for the n-th name of that day (n > 1): where
// what a file held is kept beside it when it cannot stay in it (a damaged data file, a settings
// file not written back whole, a file a cut write was put back in, the old bytes of a write in
// place that could not be put back).
QString DamagedCopyPath(const QString &path, const QDate &day, int n = 1);

// A write in place that was cut short (the program stopped part way), or may have been, found
// by the copy of the old bytes it left beside the file.
struct CutWrite
{
    QString file;    // the file, as its path was walked
    QString copy;    // where what the file held before that save is kept for the user; "" where it went back
    QString aside;   // what the file held then, kept beside it before the put-back; "" for nothing
    // None: put back (or, `unsure`, left as it is); else why it was not put back.
    FileWriteError error = FileWriteError::None;
    // The copy cannot tell a save cut short from one that finished: it has no note (an earlier
    // version's), or is longer than any the writer makes (TooLargeToPutBack). The file is left as
    // it is, in case that save finished.
    bool unsure = false;
    // The copy, or the file, could not be read: the copy is not judged, the file left as it is.
    bool unread = false;
};

// Called from inside a save that first put back its file's write cut short, or handed a copy
// beside it to the user (a file the start does not look at, such as an export): it must not
// yield; an empty function ends it.
void SetCutWriteNotice(std::function<void(const CutWrite &)> notice);

// The file a user's file is written to, as the system finds it: the folders on the way
// followed as the system follows them (links and ".."), and a link at the end (and at the end
// of what it says, and so on) judged and followed from the folder it really is in, to the final
// target (which may not exist yet: the write makes it, and the link stays a link). The folder is
// given as the system holds it where it exists; a path whose folder is missing is given as
// written. Empty where the system would not follow the path, with the cause in `why`: more
// links than the system follows, a circle among them included (LinkLoop), and a link at the
// end in a folder that everyone may write and whose sticky bit is set, owned by neither this
// user nor the folder's owner (LinkInSharedFolder: the system's rule for shared folders such as
// /tmp, held here whatever the machine's setting, so that no other account's link leads a save
// to a file of its choosing).
QString FinalLinkTarget(const QString &path, FileWriteError *why = nullptr);

// What stands at path, followed through links, when it is not a file: "it is a folder",
// "it is a character device", "it is a block device", "it is a named pipe (FIFO)",
// "it is a socket"; "" for a regular file or nothing. Never opens it.
QString NotAFileKind(const QString &path);

// The cause in words, for a message: "the disk is full", "the file is too large ...".
QString FileWriteErrorText(FileWriteError error);
// The same for a refused write of the file at `path`: CopyKeptAside names the copy its old
// bytes are kept in.
QString FileWriteErrorText(FileWriteError error, const QString &path);

// Why no new file can be written into `folder`, found by writing one (a few kilobytes under
// the temporary name above, made for WriteCheckName, removed again): DiskFull, TooLarge (a
// file size limit), FolderNotWritable, ReadOnlyFileSystem, PathNotFound ...; None when it can.
FileWriteError FolderWriteProblem(const QString &folder);
inline constexpr char WriteCheckName[] = "write-check";

// The files the program writes in one folder, for the sweep below: by their whole names, and
// by kind (a set's file, a page of a symbol: names too short ever to be cut in a temporary
// name), `ofKind` true for a name of one.
struct ProgramFiles
{
    QStringList names;
    std::function<bool(const QString &name)> ofKind;
};

// Removes what replacements cut short left in `folder`: only regular files of this user under
// the temporary name above made for a file the program writes there (`ours`), and only those
// no writer holds now. Returns how many it removed.
int RemoveSaveLeftovers(const QString &folder, const ProgramFiles &ours);

// Puts back the files named in `ours` in `folder` whose writes in place were cut short, and
// says which: for the start, before the files are read. Copies of writes that finished, or of
// files written by other means since, go without a word; a copy that cannot be judged or put
// back is the user's, under a name of its own, and said; another account's are left alone.
QList<CutWrite> PutBackCutWrites(const QString &folder, const ProgramFiles &ours);

// Tests: called with the temporary file's name once it exists and again before each piece
// of the new bytes is written (a file written in place: with its own name, before it changes
// and before each piece); an empty function ends it.
void SetReplaceFileProbe(std::function<void(const QByteArray &temporary)> probe);
// Tests: called with the name of a file made private (a temporary file, a copy kept aside)
// after each step that gives it its look: its owner and group, then its attributes.
void SetReplaceFileLookProbe(std::function<void(const QByteArray &file)> probe);
// Tests: the next save that needs the umask reads it again. The writer reads it once, as the
// program never changes it; a test that sets one for its time calls this after each change.
void ReadUmaskAgain();
// Tests: while true, the writer meets what a writer outside the old file's group meets on a
// system that made the new file in another group: the old group cannot be given to it.
void SetReplaceFileGroupRefused(bool refused);
// Tests: the account that follows links is taken to be `uid` in place of this process's own
// (-1: its own again). An account without privilege can make no link that another account
// owns; taken for another account, it meets its own links in a shared folder as that one would.
void SetLinkFollower(long uid);
