// Fuzzes the page helpers (tag case, table cut, cell strip, price text) with arbitrary pages.
#include "core/TextHelpers.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "RunFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Holds the temporary folder that serves as the application path for the whole run. It is set once
// in LLVMFuzzerInitialize and used by every input to find and delete the error log.
QTemporaryDir *g_home = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // FormatP logs its failures: keep the log in a folder of our own.
    g_home = RunFolder();
    SetAppPath(g_home->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte is split into fields: its low three bits pick table number 0..7, and bits 3,
    // 4 and 5 switch the br, amp and href options. For example, 0x2B gives n = 3, with br and href
    // set and amp clear.
    const int n = data[0] % 8;
    const bool br = data[0] & 8, amp = data[0] & 16, href = data[0] & 32;
    QString page = DecodeAnsi(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    const qsizetype originalSize = page.size();

    QString lowered = page;
    LowerCaseTags(lowered, {QStringLiteral("<TD"), QStringLiteral("</TD>"), QStringLiteral("<TR"), QStringLiteral("</TR>")});
    // The pass over the listed tag names must leave the page length unchanged.
    if (lowered.size() != originalSize)
        std::abort();

    QString cut = page;
    const QString table = GetTable(cut, n);
    // GetTable works on cut by reference. The returned table must be no longer than what is left
    // in cut, and a non-empty table must begin with lowercase "<table".
    if (table.size() > cut.size() || (!table.isEmpty() && !table.startsWith(QLatin1String("<table"))))
        std::abort();

    QString cell = page;
    const QString text = StripTags(cell, br, amp, href);
    if (text.size() > cell.size())
        std::abort();

    const QString price = FormatP(page.left(40), br);
    (void)price;
    // Deleting the log after each input stops FormatP's failures from piling up from run to run.
    QFile::remove(QDir(g_home->path()).filePath(QStringLiteral("ErrorLog.txt")));

    // Only the first 60 characters go through ToNumber.
    Variant v(page.left(60));
    (void)ToNumber(v);
    return 0;
}
