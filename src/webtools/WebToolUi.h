// Pieces the research windows share: grey captions, twips placement, the user-only slider
// move with its tip, the tiled background and the hourglass.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QAbstractSlider;
class QPixmap;
class QWidget;

namespace WebUi {

inline const QColor Grey(128, 128, 128);

void Place(QWidget *w, int left, int top, int width, int height);
void SetTextColour(QWidget *w, const QColor &colour);
// A fixed dialog of the given inner size in twips.
void FixTwipsSize(QWidget *window, int width, int height);
// Calls `moved` with the new position when the user moves the slider (drag, keys, a click
// beside the thumb), never when the program sets it; `tip` gives the text shown by the thumb.
void OnUserScroll(QAbstractSlider *slider, const std::function<QString(int)> &tip,
                  const std::function<void(int)> &moved);
// Draws the picture at its own size from the top-left corner across and down the window.
void TileBackground(QWidget *form, const QPixmap &picture);
// Rolls the window up and closes it, yielding around the close.
void RollAndClose(QWidget *window);

} // namespace WebUi
