// The box at an update run's end: the files the run could not save and the pages it
// fetched but could not store, each with why, and only what that leaves.
#pragma once

#include <QList>
#include <QMap>

#include "core/FileNotSaved.h"

// Shows the box when there is anything to say: the files ("Files not saved"), then the
// pages by cause ("Pages not stored" when no file is named). False when it was shown.
bool SayRunNotSaved(const QList<FileNotSavedEntry>& files, const QMap<FileWriteError, int>& unstoredPages);
