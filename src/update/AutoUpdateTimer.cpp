// Auto-update timer handler.
#include "AutoUpdateTimer.h"

#include "core/Connection.h"
#include "core/MainHost.h"
#include "core/SharedState.h"

AutoUpdateTimer::AutoUpdateTimer(QObject* parent) : QObject(parent)
{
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
        if (UpdateInterval == 0)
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
        if (host->MinuteCount >= UpdateInterval) {
            host->MinuteCount = 0;
            if (!CheckConnection())
                return;
            host->ClickSideButton(0);
            // The run yields; the window may be gone by now.
            if ((host = Host()) == nullptr)
                return;
        }
        host->SetCaption(CaptionText(host->BaseCaption, UpdateInterval, UpdateInterval - host->MinuteCount));
    } catch (...) {
        // The next tick starts afresh.
    }
}
