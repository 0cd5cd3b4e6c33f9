// Lets queued events (paint, input, network) run; the caller's work goes on afterwards.
#include "platform/events/DoEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {
bool g_quitting = false;
}

void MarkProgramQuitting()
{
    g_quitting = true;
}

bool ProgramQuitting()
{
    return g_quitting;
}

void ResetProgramQuitting()
{
    g_quitting = false;
}

void DoEventsPaced()
{
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < 10)
        return;
    DoEvents();
    sinceLast.start();
}
