// Lets queued events (paint, input, network) run; the caller's work goes on afterwards.
#include "platform/DoEvents.h"

#include <QCoreApplication>

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
