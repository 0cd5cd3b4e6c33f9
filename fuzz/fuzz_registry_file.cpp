// Fuzzes the settings-file parser: any file loads, and what it loads survives a save and a
// second load unchanged.
#include "platform/files/AnsiText.h"
#include "platform/files/Registry.h"
#include "RunFolder.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_dir = RunFolder();
    RegistryStore::Instance().Open(g_dir->filePath(QStringLiteral("none.reg")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RegistryStore &store = RegistryStore::Instance();
    store.Open(g_dir->filePath(QStringLiteral("none.reg")));   // empty store, file never written
    store.ParseRegText(DecodeAnsi(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    const QString first = store.ToRegText();
    store.Open(g_dir->filePath(QStringLiteral("none.reg")));
    store.ParseRegText(first);
    if (store.ToRegText() != first)
        std::abort();
    return 0;
}
