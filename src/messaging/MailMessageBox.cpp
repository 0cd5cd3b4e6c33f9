// The mail sender's message boxes through the program's scriptable message box.
#include "messaging/MailMessageBox.h"

#include "platform/MsgBox.h"

void ShowMailMessage(const QString& text, bool information)
{
    MsgBox(text, vbOKOnly | (information ? vbInformation : 0));
}
