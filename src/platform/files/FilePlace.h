// A path as the system follows it, held by its folder's open descriptor. The folders on the way
// are opened by the system itself, which follows their links and ".." as it always does; a link
// at the path's end (and at the end of what that link says, and so on) is judged by the system's
// rule for shared folders, then followed from the folder it really is in. Every later step names
// the file relative to that descriptor, never by its path again, so that what was judged is what
// is read or written, whatever is renamed on the way meanwhile (the file writer's own part, and
// its readers'; nothing outside platform/files includes this).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>

#ifndef Q_OS_WIN

#include <sys/stat.h>

// What to do with a link that stands at the path's end.
enum class LastLink {
    Follow,  // a user's file: the link is judged, then followed to the file it names
    Keep,    // a cache page: the link itself is the name, replaced like a page
};

class FilePlace
{
public:
    FilePlace() = default;
    ~FilePlace();
    FilePlace(const FilePlace &) = delete;
    FilePlace &operator=(const FilePlace &) = delete;
    FilePlace(FilePlace &&other) noexcept;
    FilePlace &operator=(FilePlace &&other) noexcept;

    // The folder, opened for naming only (O_PATH); -1 when it could not be opened.
    int Folder() const { return m_folder; }
    // The name in it: never a link that was followed; "." where the path names a folder.
    const QByteArray &Name() const { return m_name; }
    // Whether something stands at the name, and what (not followed, should it be a link kept).
    bool Exists() const { return m_exists; }
    const struct stat &Status() const { return m_status; }
    // Asks again what stands at the name (after a change made through the descriptor).
    bool Restat();

    // The path as the walk reached it, for messages and for the tests' probe: the folder's path
    // as written (relative to the folder of the link that led there), then the name.
    QByteArray Shown() const;
    QByteArray ShownFolder() const { return m_shownFolder; }
    // The folder's real path as the system holds it now (links and ".." resolved), or the one
    // shown where the system cannot say.
    QByteArray RealFolder() const;
    // A path that names this very file for a call that takes no descriptor: through the
    // descriptor's entry in /proc where there is one, else the path shown.
    QByteArray Named(const QByteArray &name) const;
    QByteArray Named() const { return Named(m_name); }

    // The folder opened again for reading its entries or flushing it; -1 with errno set.
    int OpenFolderForReading() const;

    // The walk's own steps.
    void Reset();
    void Hold(int folder, const QByteArray &shownFolder, const QByteArray &name);
    void Show(const QByteArray &shownFolder, const QByteArray &name);
    void Found(const struct stat &status);

private:
    int m_folder = -1;
    QByteArray m_shownFolder;
    QByteArray m_name;
    bool m_exists = false;
    struct stat m_status {};
};

// Walks `path` to its place. None, with the place held; or why the system would not reach it:
// LinkInSharedFolder and LinkLoop for a link at the end that the rule refuses or a chain of
// more links than the system follows (or a circle), and the cause of a folder on the way that
// could not be opened (PathNotFound, Denied, NameTooLong, LinkLoop ...), its number in `number`.
// Whatever the answer, Shown() gives the path as far as it was walked, the rest as written.
FileWriteError PlaceFile(const QByteArray &path, LastLink last, FilePlace &place, int *number = nullptr);

// The same cause for an error number of the system, as a refused write is said.
FileWriteError WriteErrorOf(int number);

#endif
