// The program's two folders. The program folder (AppPath) holds what the program writes:
// the sets, the portfolio, the layout, the cache, the error log. The install folder holds
// what ships beside the executable and is only read (the help file). $BRIX_HOME, when set,
// is both; otherwise the program folder is in the user's data folder and the install
// folder is the executable's, so cleaning or replacing a build never takes the user's
// data with it.
#pragma once

#include <QString>

// Names the application so that the user's data and configuration folders end in
// "Brixantello"; called before anything asks for a folder.
void NameTheProgram();

// The program folder: $BRIX_HOME, else the user's data folder; made on first use.
QString AppPath();
// The install folder: $BRIX_HOME, else the executable's folder.
QString InstallFolder();
// Forgets both folders so that the next call looks again (tests change the environment).
void ResetAppPath();
// Sets both folders directly, as $BRIX_HOME would (tests).
void SetAppPath(const QString &folder);

// AppPath() joined with a relative path written with "\" or "/" separators.
QString AppFile(const QString &relative);
// Joins two path pieces with "/", turning "\" in either into "/".
QString JoinPath(const QString &folder, const QString &relative);
