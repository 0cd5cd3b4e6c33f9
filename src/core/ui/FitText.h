// Captions that fit their control: a text wider than its control at this platform's fonts
// is set in a smaller type, as far as it stays readable.
#pragma once

#include <QList>

class QWidget;

// Sets w's font smaller, a pixel at a time and never below smallestPixels, until the caption
// of w (a button, label or group box title) fits its width; its children keep the font they
// had.
void ShrinkTextToFit(QWidget* w, int smallestPixels = 8);
// Every caption of a window laid out at fixed places (a label that does not wrap its words, a
// check box, a radio button) shows whole and clear of the rest at this platform's fonts: the
// controls of a group box start below its title and top line; a caption wider than the part
// of its control left free by the controls beside and over it (and a small clearance from
// them) takes the free room beside it, as far as the text needs; where there is none, its
// control ends short of what covers it and its type shrinks until the text fits.
void FitCaptions(QWidget* window);
// The controls all take the smallest type any of them has (in pixels), so that a column of
// captions, some of them shrunk to fit, reads as one.
void UseSmallestType(const QList<QWidget*>& controls);
