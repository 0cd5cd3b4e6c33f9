// What a mail window says when the user closed it while the server kept its send waiting.
#pragma once

#include <QString>

class QWidget;

// Tells the user in a box that what the window was sending did not go ("Mail Not Sent",
// "Request Not Sent"); nothing when the program quits, which ended the send as well, nor for
// a window that is gone (released, its delete asked for: no box is owned by a window going).
void SayNotSentOnClose(QWidget* window, const QString& notSent);
