// Conversions between the program's twips and screen pixels (15 twips a pixel at 96 dpi),
// and widget placement measured in twips.
#pragma once

class QWidget;

constexpr int TwipsPerPixel = 15;

// Width/height of one pixel in twips, as the program's Screen.TwipsPerPixelX/Y.
int TwipsPerPixelX();
int TwipsPerPixelY();

// Twips to whole pixels (rounded to nearest) and pixels to twips.
int TwipsToPixels(double twips);
int PixelsToTwips(double pixels);

// A widget's outer placement in twips; left and top are relative to its parent,
// or to the screen for a top-level window (frame included).
int TwipsLeft(const QWidget* w);
int TwipsTop(const QWidget* w);
int TwipsWidth(const QWidget* w);
int TwipsHeight(const QWidget* w);
void SetTwipsLeft(QWidget* w, int twips);
void SetTwipsTop(QWidget* w, int twips);
void SetTwipsWidth(QWidget* w, int twips);
void SetTwipsHeight(QWidget* w, int twips);
// Moves and sizes in one call (the program's Move left, top, width, height).
void MoveTwips(QWidget* w, int left, int top, int width, int height);
