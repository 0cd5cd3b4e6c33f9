// The start's sweep of what saves cut short by a killed run left beside the program's files,
// and the files the program writes in each folder it sweeps: a name that only looks like a
// leftover, of any other file, is the user's and stays.
#pragma once

#include "platform/files/FileReplace.h"

#include <QString>

// In the program folder: the sets, the portfolio, the index table, the column layout, the news
// reader's group list, the tip, the version reply, the summary's pictures and the folder's
// write check, with the copies kept aside of any of them (KeepCopyAside, KeptAside.h): the sweep
// takes what the making of one left, and no put-back ever judges them.
ProgramFiles ProgramFolderFiles();
// In a folder of the cache tree, named as CacheFolders names it: the pages the updates and
// the reports write there.
ProgramFiles CacheFolderFiles(const QString &folder);
// In the settings file's folder: the file, by its name there, and the copy kept of it when it
// could not be written back whole.
ProgramFiles SettingsFolderFiles(const QString &name);

// Sweeps the program folder, each folder of its cache, and the settings file's folder (the
// folder of a link's target too), each the folder the system finds.
void RemoveLeftoversOfCutSaves();

// Puts back the program folder's files and the settings file (at a link's target) whose last
// write in place was cut short, before they are read: the settings are read again where their
// file was put back. Returns what it found, for the start to say.
QList<CutWrite> PutBackCutSaves();
