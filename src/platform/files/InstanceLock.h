// The lock that keeps one run of the program to a folder: a lock the system holds on a file
// there, made as the writer makes every new file, so that a run that ended, killed or not,
// leaves nothing that must be removed before the next one takes it.
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

class InstanceLock
{
public:
    // Takes the lock on the file at `path`: made where it is missing (private, then the usual
    // mode of a new file), never through a link, and only a regular file; this process's id is
    // written in it, so that a folder whose disk takes nothing is found out here. On a file
    // system that holds no locks it is taken unlocked.
    explicit InstanceLock(const QString &path);
    // Lets the lock go, and removes the file where its folder lets it (one marked append-only
    // keeps it, and the next run takes the same file).
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool Taken() const { return m_taken; }
    // Another run holds it.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    // Why it could not be taken otherwise: the folder's cause (it cannot be written, a full
    // disk, a file size limit, a read-only file system, a mark ...), or NotAFile where something
    // that is no regular file, a link included, stands at its name.
    FileWriteError Cause() const { return m_cause; }

private:
    void Hold(int folder, const QByteArray &name, int fd);

    bool m_taken = false;
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> m_windowsLock;
#endif
    int m_folder = -1;
    QByteArray m_name;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    FileWriteError m_cause = FileWriteError::None;
};
