// The program's own pictures and pointers, kept in the resource file: side-button faces
// "B1".."B4", "UP"/"DN", "LOW"/"HIGH", the rating-bar skins and markers, "INVESTOR", the
// splitter cursors 102/103, the grid's link and drag pointers, and the tree's 29 icons.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class ImageList;

// A bitmap by resource name, without regard to case; a null picture when there is none.
QPixmap LoadResPicture(const QString& name);
bool HasResPicture(const QString& name);
// Writes a resource picture, byte for byte, to `path` when no file is there yet; true when the
// file is there afterwards.
bool InstallResPicture(const QString& name, const QString& path);
// The program's numbered cursors (102 splitter while dragging, 103 splitter at rest);
// an unknown number gives the standard arrow.
QCursor LoadResCursor(int id);
// The grid's pointing hand (shown for MousePointer 99) and its column-drag pointer.
QCursor LinkCursor();
QCursor DragCursor();
// Fills an image list with the tree's 29 pictures (1-based; 1..11 also keyed "book" .. "doc").
void FillTreeImageList(ImageList& list);
// The program's emblem for its windows and the tray.
QIcon ProgramIcon();
