// The program's start-up sequence: single instance, splash, first run or main window.
#pragma once

#include "platform/files/FileReplace.h"

#include <QString>

#include <memory>

class QLockFile;

// Holds the program's instance lock in the program folder; a second holder fails.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &folder);
    ~SingleInstance();
    bool IsFirst() const { return m_first; }
    // True when the lock could not be made at all (the folder cannot be written), as
    // opposed to a lock held by a running program.
    bool CannotLock() const { return m_cannotLock; }
    // Why, when it could not: what a write of a new file into the folder meets (the disk is
    // full, a file size limit, no permission, no such folder); None when that write goes
    // through and only the lock failed.
    FileWriteError CannotLockCause() const { return m_cause; }

private:
    std::unique_ptr<QLockFile> m_lock;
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
