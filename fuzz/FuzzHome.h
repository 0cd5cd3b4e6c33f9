// The program folder the page fuzzers write into: an offscreen application and a throw-away
// folder with an empty page cache. Both are kept for the whole run and never destroyed: the
// fuzzer ends with exit(), after Qt's own statics may already be gone.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/AppPath.h"

// Makes the application (into `app`) and returns the folder, already the program's own.
inline QTemporaryDir* StartFuzzHome(int* argc, char*** argv, QApplication*& app)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    auto* dir = new QTemporaryDir();
    SetAppPath(dir->path());
    QDir().mkpath(dir->path() + QStringLiteral("/Cache/DataSheet"));
    return dir;
}
