// The program's start-up sequence: single instance, splash, first run or main window.
#pragma once

#include "platform/files/FileReplace.h"

#include <QString>

#include <memory>

class InstanceLock;

// Holds the program's instance lock in the program folder ("Bri510.lck", InstanceLock.h); a
// second holder fails.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &folder);
    ~SingleInstance();
    bool IsFirst() const { return m_first; }
    // True when the lock could not be taken at all (the folder cannot be written, no file
    // stands at the lock's name, ...), as opposed to a lock held by a run of this user's.
    bool CannotLock() const { return m_cannotLock; }
    // Why, when it could not: what making or writing the lock's file met (the disk is full, a
    // file size limit, no permission, a mark, no such folder), or NotAFile where a folder, a
    // pipe, a link ... stands at its name.
    FileWriteError CannotLockCause() const { return m_cause; }
    // The lock, for what it says: why not, where it went round another account's file.
    const InstanceLock &Lock() const { return *m_lock; }

private:
    std::unique_ptr<InstanceLock> m_lock;
    bool m_first = false;
    bool m_cannotLock = false;
    FileWriteError m_cause = FileWriteError::None;
};

// Runs the start-up; false when the program must end at once: another instance already
// runs (nothing was shown), or the program folder or the settings file cannot be used
// (the user was told which and why).
bool Main();
// The splash delay the start waits, in milliseconds, from the stored "SplashDelay": 5 seconds
// when it is missing or not a number (that is logged), at most 20 seconds.
int SplashDelayMs();
// What the process returns after Main() gave false: 0 for a second instance, 1 otherwise.
int StartUpExitCode();
