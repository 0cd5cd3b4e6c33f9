// Captions that fit their control: a text wider than its control at this platform's fonts
// is set in a smaller type, as far as it stays readable.
#pragma once

class QWidget;

// Sets w's font smaller, a pixel at a time and never below smallestPixels, until the caption
// of w (a button, label or group box title) fits its width; its children keep the font they
// had.
void ShrinkTextToFit(QWidget* w, int smallestPixels = 8);
