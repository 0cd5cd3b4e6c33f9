// The box of a send ended by its window's close.
#include "messaging/mail/ClosedDuringSend.h"

#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"

void SayNotSentOnClose(QWidget* window, const QString& notSent)
{
    if (ProgramQuitting() || WindowClosing(window))
        return;
    MsgBox(window, notSent + QStringLiteral("\r\nThe window was closed before the mail server took it."),
           vbOKOnly | vbExclamation);
}
