// The lock that keeps one run of the program to a folder: a lock the system holds on a private
// file of the user's there, so that a run that ended, killed or not, leaves nothing that must
// be removed before the next one takes it; where the file system holds no locks, the file made
// only where none is, naming the run that holds it.
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class FilePlace;
class QLockFile;

class InstanceLock
{
public:
    // Why the lock was not taken, where no other run of the user's holds it.
    enum class Refusal {
        None,
        Folder,         // no file can be made or written in the folder (Cause() says why)
        NotAFile,       // something of the user's that is no regular file stands at the name
        LockFile,       // the user's own lock file cannot be opened (Cause() says why)
        OtherMachine,   // a file system without locks, and the file names a run on another machine
        NoNameLeft,     // the name, and every name of the user's beside it, are other accounts'
    };
    // What of another account's stood at the lock's name, so that the lock is held by a name of
    // the user's beside it (HeldBy()).
    struct Stranger
    {
        enum class Kind {
            None,
            Thing,          // another account's file (or folder, link ...)
            Process,        // a process of another account holds a lock on the user's file
            UnseenProcess,  // a process this one cannot see holds it, and it names no run of the user's
        } kind = Kind::None;
        QString account;  // "nobody (user id 65534)"; empty for an unseen process
        qint64 process = 0;
    };

    // Takes the lock on the file at `path`, or where that name is another account's, on the
    // first name of this user's beside it that is free ("Bri510-1000.lck", then "-2" ...): made
    // where it is missing, private (0600) whatever the umask, never through a link, only a
    // regular file of this user's, and never one another account holds a lock on. The run is
    // written in it (RunStamp.h). A lock held by another process of this user's is a run of
    // the user's; where the file system holds no locks, a file that names a run of the user's
    // that still runs is one, and one whose run ended is what a killed run left, and is taken.
    explicit InstanceLock(const QString &path);
    // Lets the lock go, and removes the file where its folder lets it (one marked append-only
    // keeps it, and the next run takes the same file).
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool Taken() const { return m_taken; }
    // Another run of this user's holds it.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    Refusal Refused() const { return m_refusal; }
    // The cause of a refusal: the folder's (it cannot be written, a full disk, a file size
    // limit, a read-only file system, a mark ...), or the lock file's; NotAFile where something
    // that is no regular file, a link included, stands at the name.
    FileWriteError Cause() const { return m_cause; }
    // The file the lock is held by (`path`, or the name of the user's it went round to), or the
    // one a refusal is about.
    QString File() const { return m_file; }
    // What stood at `path` where the lock went round it.
    const Stranger &WentRound() const { return m_stranger; }
    // OtherMachine: the machine and the process the file names.
    QString OtherMachine() const { return m_otherMachine; }
    qint64 OtherMachineProcess() const { return m_otherProcess; }

private:
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> m_windowsLock;
#else
    struct Tried;
    Tried Try(const FilePlace &place, const QByteArray &name, bool take, bool anyOwner);
    bool AnotherRunHolds(const FilePlace &place, const QList<QByteArray> &names, const QByteArray &taken,
                         bool anyOwner);
    void Hold(int folder, const QByteArray &name, int fd);
    void Release();
#endif

    bool m_taken = false;
    int m_folder = -1;
    QByteArray m_name;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    Refusal m_refusal = Refusal::None;
    FileWriteError m_cause = FileWriteError::None;
    QString m_file;
    Stranger m_stranger;
    QString m_otherMachine;
    qint64 m_otherProcess = 0;
};
