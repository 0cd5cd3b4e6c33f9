// The throw-away folder a fuzz target keeps for its whole run. libFuzzer ends with exit(), so
// a folder made on the heap is never destroyed; a static object's destructor does run then,
// and removes it. It removes with the standard library alone: by then Qt's own statics may
// already be gone. (A finding ends the run with _exit() instead: scripts/fuzz.sh gives every
// target a temporary folder of its own and removes that too.)
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A new folder, in the temporary folder or at `pattern` ("/some/where/name-XXXXXX").
inline QTemporaryDir* RunFolder(const QString& pattern = QString())
{
    struct RemovedAtExit
    {
        std::vector<std::string> paths;
        ~RemovedAtExit()
        {
            for (const std::string& path : paths) {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static RemovedAtExit folders;
    auto* dir = pattern.isEmpty() ? new QTemporaryDir : new QTemporaryDir(pattern);
    if (dir->isValid())
        folders.paths.push_back(QFile::encodeName(dir->path()).toStdString());
    return dir;
}
