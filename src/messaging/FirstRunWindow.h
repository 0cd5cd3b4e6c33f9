// Shared pieces of the first-run windows: twips placement of their controls, the
// settings they read and write, and the pause that keeps yielding.
#pragma once

#include "platform/Variant.h"

#include <QString>

class QLabel;
class QWidget;

// Places a child control by its design position and size in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// The small sans-serif face the window's design sizes were made for; set before the
// controls are created so they inherit it.
void UseDialogFont(QWidget* window);
// Makes a label's font smaller, a pixel at a time, until its text fits its design box
// (fonts here run wider than the ones the sizes were made for).
void FitText(QLabel* label);
// Sets the window's inner size from twips and centres it on the screen.
void SizeAndCentreTwips(QWidget* window, int width, int height);

// A setting under the program's key; missing reads as empty text.
QString SettingText(const QString& name);
void StoreSetting(const QString& name, const QString& value);

// The closing animation of a dialog (25 steps), before it is unloaded.
void RollUp(QWidget* window);

// Waits the given time while the event loop keeps running.
void PauseYielding(int milliseconds);
