// Pictures and cursors of the main window: the side-button bitmaps "B1".."B4", the strip
// arrows and the splitter cursors 102 (dragging) and 103 (resting).
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

QPixmap ButtonBitmap(const QString &name);
QPixmap StripArrow(bool up, const QSize &size);
QCursor SplitterCursor(int id);
