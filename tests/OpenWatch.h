// Notes whether the event loop ran after something was opened while a handler runs: a handler
// that yields straight after its open lets input (a second click, a close) and the box for a
// target no program opened in before it has returned. Opens are those a ShellRecorder records.
#pragma once

#include "platform/Shell.h"

#include <QTimer>

class YieldAfterOpenWatch
{
public:
    // Watches from now on; construct it right before the handler runs, check Seen() right after.
    explicit YieldAfterOpenWatch(const ShellRecorder &shell) : m_shell(shell), m_before(shell.Opened().size())
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            if (m_shell.Opened().size() > m_before)
                m_seen = true;
        });
        m_tick.start();
    }
    // True when the event loop ran with a new open recorded.
    bool Seen() const { return m_seen; }

private:
    const ShellRecorder &m_shell;
    const qsizetype m_before;
    QTimer m_tick;
    bool m_seen = false;
};
