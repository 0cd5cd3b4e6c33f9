// The put-back of a write in place cut short, by the judgement of the copies beside the file
// (PutBackPlan.h), and the hand-over of those that cannot be judged or put back (KeptAside.h)
// (the writer's own part of FileReplace; nothing else includes this).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

class FilePlace;

// Puts back in the file at `place` what the last write in place cut short there changed, as
// this user's copies beside it named in `copies` say, keeping aside what the file held first (a
// file gone since is made again); the copies go once the file is whole. A copy whose bytes
// could not go back, or that cannot be judged, is handed to the user. What is to be said, in
// the order of the copies.
QList<CutWrite> PutBack(const FilePlace &place, const QList<QByteArray> &copies);

// Before a save of the user's file at `place`, which is there: the put-back of what a write of it
// cut short left beside it, each said through the notice (SetCutWriteNotice). `fresh` as
// LookBeside (SaveLeftovers.h): a file written in place looks at its folder now.
void PutBackBeforeTheSave(const FilePlace &place, bool fresh);

#endif
