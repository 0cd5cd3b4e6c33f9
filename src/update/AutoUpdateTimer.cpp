// Auto-update timer handler.
#include "AutoUpdateTimer.h"

#include "core/Connection.h"
#include "core/MainHost.h"
#include "core/SharedState.h"
#include "platform/events/HandlerStack.h"

AutoUpdateTimer::AutoUpdateTimer(QObject* parent) : QObject(parent)
{
    // Its own, so that the main window's close stops the minute count.
    Timer1.setParent(this);
    Timer1.setInterval(60000);
    connect(&Timer1, &QTimer::timeout, this, &AutoUpdateTimer::Tick);
    Timer1.start();
}

QString AutoUpdateTimer::CaptionText(const QString& base, int interval, int remain)
{
    return base + QStringLiteral("   Update Every: ") + QString::number(interval)
           + QStringLiteral(" Mintues, ") + QStringLiteral(" Remain: ") + QString::number(remain)
           + QStringLiteral(" Mintues.");
}

void AutoUpdateTimer::Tick()
{
    try {
        if (UpdateInterval == 0 || m_runWaiting)
            return;
        MainHost* host = Host();
        if (!host)
            return;
        if (host->SideButtonCaption(0) == QLatin1String("Stop")) {
            // A run is busy: the minutes it takes count towards the next one.
            host->MinuteCount = host->MinuteCount > 1 ? static_cast<short>(host->MinuteCount - 1) : 0;
            return;
        }
        host->MinuteCount = static_cast<short>(host->MinuteCount + 1);
        if (host->MinuteCount < UpdateInterval) {
            host->SetCaption(CaptionText(host->BaseCaption, UpdateInterval, UpdateInterval - host->MinuteCount));
            return;
        }
        host->MinuteCount = 0;
        // Started inside a box, a dialog or another handler's yield, the run would keep that
        // one from returning until the run ends: the box answered, its window would stay
        // disabled. The run waits until the program is back at its top level.
        if (!AtTopLevel()) {
            m_runWaiting = true;
            RunAtTopLevel(this, [this] {
                m_runWaiting = false;
                RunDue();
            });
            return;
        }
        RunDue();
    } catch (...) {
        // The next tick starts afresh.
    }
}

void AutoUpdateTimer::RunDue()
{
    try {
        if (UpdateInterval == 0 || !Host())
            return; // switched to manual, or the window went, while the run waited
        if (!CheckConnection())
            return;
        Host()->ClickSideButton(0);
        // The run yields; the window may be gone by now.
        if (MainHost* host = Host())
            host->SetCaption(CaptionText(host->BaseCaption, UpdateInterval, UpdateInterval - host->MinuteCount));
    } catch (...) {
        // The next tick starts afresh.
    }
}
