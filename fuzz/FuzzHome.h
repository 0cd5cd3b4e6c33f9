// The program folder the page fuzzers write into: an offscreen application and a throw-away
// folder with an empty page cache. Both are kept for the whole run and never destroyed: the
// fuzzer ends with exit(), after Qt's own statics may already be gone. And the main window
// the sheet fuzzers build into, whose grid has no view.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "platform/AppPath.h"
#include "platform/controls/FlexGrid.h"

// Makes the application (into `app`) and returns the folder, already the program's own.
inline QTemporaryDir* StartFuzzHome(int* argc, char*** argv, QApplication*& app)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    // In memory where the system has such a folder: every input rewrites the cache pages,
    // and a disk file system flushes a file cut and written again when it is closed.
    const QString memory = QStringLiteral("/dev/shm");
    auto* dir = QFileInfo(memory).isWritable() ? new QTemporaryDir(memory + QStringLiteral("/fuzz-XXXXXX"))
                                               : new QTemporaryDir();
    SetAppPath(dir->path());
    QDir().mkpath(dir->path() + QStringLiteral("/Cache/DataSheet"));
    return dir;
}

// The builders fill the grid's store alone: nothing is laid out or painted, so the fuzzer
// spends its time in the code that reads the pages.
class ModelOnlyHost : public FakeSheetHost
{
public:
    FlexGrid* FG() override { return &store; }
    FlexGrid store{nullptr, FlexGrid::ModelOnly};
};

// One input in 1,024 builds into Zoom windows instead (shown windows with views, far dearer
// than the builds themselves): the bits of the input's first byte and its size pick it.
inline bool ZoomRoad(const uint8_t* data, size_t size)
{
    return size > 0 && data[0] == 0xA5 && size % 4 == 1;
}
