// The program folder the page fuzzers write into: an offscreen application and a throw-away
// folder with an empty page cache. Both are kept for the whole run and never destroyed: the
// fuzzer ends with exit(), after Qt's own statics may already be gone; the folder is removed
// then all the same (RunFolder). And the main window the sheet fuzzers build into, whose grid
// has no view.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include <linux/magic.h>
#include <sys/vfs.h>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"
#include "RunFolder.h"

// Whether `folder` is in memory (a tmpfs).
inline bool InMemory(const QString& folder)
{
    struct statfs fs;
    return statfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

// Makes the application (into `app`) and returns the folder, already the program's own.
inline QTemporaryDir* StartFuzzHome(int* argc, char*** argv, QApplication*& app)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    // In memory where the system has such a folder: every input rewrites the cache pages,
    // and a disk file system flushes a file cut and written again when it is closed. The
    // temporary folder is taken when it is in memory itself (scripts/fuzz.sh gives each
    // target one there, and removes it whatever way the target ends).
    const QString temp = QDir::tempPath();
    const QString shm = QStringLiteral("/dev/shm");
    const QString memory = InMemory(temp) || !QFileInfo(shm).isWritable() ? temp : shm;
    auto* dir = RunFolder(memory + QStringLiteral("/fuzz-XXXXXX"));
    SetAppPath(dir->path());
    QDir().mkpath(dir->path() + QStringLiteral("/Cache/DataSheet"));
    return dir;
}

// Every cache page a fuzzer feeds holds the same bytes, so the pages are links to one file:
// an input is written once, and each builder still opens and reads its own page.
class FuzzPages
{
public:
    FuzzPages(const QTemporaryDir* dir, const QStringList& names)
        : m_file(dir->path() + QStringLiteral("/Cache/input.bin")), m_log(dir->path() + QStringLiteral("/ErrorLog.txt"))
    {
        const QString folder = dir->path() + QStringLiteral("/Cache/DataSheet/");
        for (const QString& name : names)
            QFile::link(m_file, folder + name);
    }
    // Also drops the error log of the last input: in a memory folder it would grow for the
    // whole run.
    void Write(const char* data, size_t size)
    {
        QFile::remove(m_log);
        QFile file(m_file);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(data, qint64(size));
    }

private:
    QString m_file;
    QString m_log;
};

// The builders fill the grid's store alone: nothing is laid out or painted, so the fuzzer
// spends its time in the code that reads the pages.
class ModelOnlyHost : public FakeSheetHost
{
public:
    FlexGrid* FG() override { return &store; }
    FlexGrid store{nullptr, FlexGrid::ModelOnly};
};

// One input in 1,024 builds into Zoom windows instead (shown windows with views, far dearer
// than the builds themselves): the last byte and the size pick it, so the first bytes still
// choose the sheet, its index and the display flags as on the main grid.
inline bool ZoomRoad(const uint8_t* data, size_t size)
{
    return size > 0 && data[size - 1] == 0xA5 && size % 4 == 1;
}
