// The program's start-up sequence: single instance, splash, first run or main window.
#pragma once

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

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

// Runs the start-up; false when another instance already runs (nothing was shown).
bool Main();
// The splash delay the start waits, in milliseconds, from the stored "SplashDelay": 5 seconds
// when it is missing or not a number (that is logged), at most 20 seconds.
int SplashDelayMs();
