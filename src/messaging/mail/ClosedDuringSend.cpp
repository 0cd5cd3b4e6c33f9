// The box of a send ended by its window's close.
#include "messaging/mail/ClosedDuringSend.h"

#include "platform/ClosingWindows.h"
#include "platform/DoEvents.h"
#include "platform/MsgBox.h"

void SayNotSentOnClose(QWidget* window, const QString& notSent)
{
    if (ProgramQuitting() || WindowClosing(window))
        return;
    MsgBox(window, notSent + QStringLiteral("\r\nThe window was closed before the mail server took it."),
           vbOKOnly | vbExclamation);
}
