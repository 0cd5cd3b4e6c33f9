// Shared pieces of the first-run windows: twips placement of their controls, the
// settings they read and write, the pause that keeps yielding, and (from the effects) the
// closing roll-up.
#pragma once

#include "core/mdlRegistry.h"
#include "core/settings/DialogFont.h"
#include "core/ui/Effects.h"
#include "platform/runtime/Variant.h"

#include <QString>

class QWidget;

// Places a child control by its design position and size in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// Sets the window's inner size from twips and centres it on the screen.
void SizeAndCentreTwips(QWidget* window, int width, int height);

// A setting under the program's key; missing reads as empty text (StoreSetting, from
// core/mdlRegistry.h, stores one).
QString SettingText(const QString& name);


// Waits the given time while the event loop keeps running; the program's quit ends it early.
void PauseYielding(int milliseconds);
