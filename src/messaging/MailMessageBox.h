// The mail sender's message boxes: OK only, the program's default title.
#pragma once

#include <QString>

// information: the information icon of the reply waits; otherwise no icon.
void ShowMailMessage(const QString& text, bool information);
