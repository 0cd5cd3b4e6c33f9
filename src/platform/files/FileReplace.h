// Replacing a file whole: the new bytes go to a temporary file of its own beside the file,
// which is renamed over it only once every byte was written; any failure removes the
// temporary file and leaves the old file as it was. A user's file that a new file cannot
// stand in for (a second link, what the new file cannot be given) is written in place
// instead, with its old bytes kept beside it until the new ones are there.
//
// One writer, three doors, each for one kind of file:
// - WriteFileAtomic / WriteAnsiFileAtomic (AnsiText.h): a file the user keeps (settings,
//   sets, the portfolio, LayOut.dat, exports, report pages): FileKind::UserFile.
// - WriteCacheFile (CacheFile.h): a downloaded page, fetched again when lost:
//   FileKind::CachePage.
// - ReplaceFile: the writer itself, for the two above; nothing else calls it.
//
// The temporary file is ".<name>.brixnew-XXXXXX" (hidden, six letters or digits; a name too
// long for that is shortened so that the whole stays within what the system allows), locked
// while it is written; should another writer's sweep take it in a moment it is not locked
// (before its lock, after its close), it is written again. A process killed part way leaves it
// behind: a later run's first replacement of the same file removes it, and the start-up removes
// those of the files the program writes in its own folders (RemoveSaveLeftovers), each only
// when no running writer holds it. A name of that form made for any other file is the user's
// and stays, as does every other file.
//
// Only a regular file is ever replaced: a folder, a device, a pipe or a socket in its place is
// refused (FileWriteError::NotAFile) and never opened.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Why a replacement failed.
enum class FileWriteError {
    None,
    DiskFull,
    TooLarge,
    Denied,              // this user may not write to the file itself, or replace it (a shared folder)
    PathNotFound,        // its folder does not exist
    Failed,
    NotAFile,            // a folder, a device, a pipe or a socket is there: it is never replaced
    LinkLoop,            // a link that leads round in a circle, or more than 128 links deep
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
    // are kept beside it as ".<name>.brixold-XXXXXX".
    CopyKeptAside,
};

enum class FileKind {
    // A file the user keeps (settings, data files, exports): a link is followed as the system
    // follows it and its target replaced, and only the bytes change: the old file's owner,
    // group, mode, access list and extended attributes come to the new file, or, where the
    // new file cannot take them all (or the file has a second link), the old file is written
    // in place, its old bytes kept beside it until the new ones are there. A file this user
    // may not write is refused, and the new bytes and their name are flushed to the disk
    // before the call returns.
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
// CopyKeptAside says otherwise: the old bytes are then beside it).
// A user's file's temporary file is made readable by its owner only and, before its first
// byte, takes the old file's owner and group where this writer may give them (root may; a
// user may give a group of their own), then the old file's mode (a new file's: the usual one,
// 0666 less the umask; where the file system keeps a fixed mode for every file, that one) and
// its extended attributes, its access list among them, so that no one reads the new bytes of
// a private file while they are written. Where the new file cannot take all of that, or the
// file has a second link, the file is written in place (FileInPlace.h) and keeps them all.
// A cache page whose old group cannot be kept grants the group and others only what both had
// before: the new page is open to no one the old one was not (a set-id bit not kept either).
bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error = nullptr);

// The file a user's file replacement writes, as the system finds it: for a link, each hop's
// relative target taken from the folder the link really is in, to the final target (which
// may not exist yet: the replacement makes it, and the link stays a link). The folders on the
// way are given as the system resolves them (links and ".." followed), as far as they exist.
// Empty where the system would not follow the path, with the cause in `why`: links that go
// round in a circle or more than 40 deep (LinkLoop), and a link, at the path's end or on its
// way, in a folder that everyone may write and whose sticky bit is set, owned by neither this
// user nor the folder's owner (LinkInSharedFolder: the system's rule for shared folders such
// as /tmp, held here whatever the machine's setting, so that no other account's link leads a
// save to a file of its choosing).
QString FinalLinkTarget(const QString &path, FileWriteError *why = nullptr);

// What stands at path, followed through links, when it is not a file: "it is a folder",
// "it is a character device", "it is a block device", "it is a named pipe (FIFO)",
// "it is a socket"; "" for a regular file or nothing. Never opens it.
QString NotAFileKind(const QString &path);

// The cause in words, for a message: "the disk is full", "the file is too large ...".
QString FileWriteErrorText(FileWriteError error);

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

// Tests: called with the temporary file's name once it exists and again before each piece
// of the new bytes is written (a file written in place: with its own name, before it changes
// and before each piece); an empty function ends it.
void SetReplaceFileProbe(std::function<void(const QByteArray &temporary)> probe);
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
