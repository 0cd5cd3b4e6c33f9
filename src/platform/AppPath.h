// The program folder: $BRIX_HOME, else the executable's folder when writable, else the
// user's data folder.
#pragma once

#include <QString>

QString AppPath();
// Forgets the folder so that the next AppPath() looks again (tests change BRIX_HOME).
void ResetAppPath();
// Sets the folder directly (tests).
void SetAppPath(const QString &folder);

// AppPath() joined with a relative path written with "\" or "/" separators.
QString AppFile(const QString &relative);
// Joins two path pieces with "/", turning "\" in either into "/".
QString JoinPath(const QString &folder, const QString &relative);
