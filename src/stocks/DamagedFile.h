// A data file that could not be read in full: kept byte for byte under a dated name
// beside it before anything can save over it, logged, and reported to the user once.
#pragma once

#include "platform/files/FileReplace.h"

#include <QString>

// Keeps the file at path beside it under the first free name of the day (KeepCopyAside,
// FileReplace.h: never a name already there; the same damage read again in a run is not kept
// again), logs it under `where` and tells the user once which file it was and how many of its
// entries (one / many: "stock" / "stocks") were recovered. When no copy can be made, saves to
// path are refused for the rest of the run (SaveOverAllowed), with the cause
// FileWriteError::DamagedNotKept, and the box says why the copy was not made.
void KeepDamagedFile(const QString &path, int recovered, const QString &one, const QString &many,
                     const QString &where);
// False for a damaged file that could not be kept: saving over it would lose it.
[[nodiscard]] bool SaveOverAllowed(const QString &path);
// Forgets what was reported and refused (tests).
void ResetDamagedFiles();
