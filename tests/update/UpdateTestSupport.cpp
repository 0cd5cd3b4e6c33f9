// Set-up shared by the download tests.
#include "UpdateTestSupport.h"

#include <QDir>
#include <QFile>

#include "core/mdlRegistry.h"
#include "core/settings/OptionsState.h"
#include "core/SharedState.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/files/Registry.h"
#include "platform/Hosts.h"
#include "stocks/StockRecords.h"
#include "update/DownloadState.h"
#include "update/UpdateBoxes.h"
#include "update/UpdateRun.h"

// Order matters: the program path and the settings store are pointed into the temporary folder
// first, so the settings key and the cache folders that follow are created inside it. Only after
// that are the shared engine state, the hooks and the loaded options reset, and the fresh fake
// host is registered last.
void UpdateTest::SetUp()
{
    // If the temporary folder could not be made, this assertion ends SetUp before any global is
    // pointed anywhere.
    ASSERT_TRUE(dir.isValid());
    SetAppPath(dir.path());
    RegistryStore::Instance().Open(dir.filePath(QStringLiteral("registry.reg")));
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    CreateCacheFolders();
    ResetSharedState();
    ResetStockTables();
    ResetDownloadState();
    ResetProgramQuitting();
    // A 5-second socket timeout keeps a download that gets no answer from holding a test for long.
    Downloads().SocketTimeoutSeconds = 5;
    SendEmailHook = nullptr;
    RunTaskHook = nullptr;
    UpdateBoxValueHook = nullptr;
    // Dropping the loaded options makes the next read load them again from the new settings file
    // rather than from an earlier test's.
    OptionsState::Instance().Unload();
    boxes = std::make_unique<MsgBoxScript>();
    host = std::make_unique<FakeMainHost>();
    SetHost(host.get());
}

void UpdateTest::TearDown()
{
    // The host is unregistered before the object it points to is destroyed, so the global pointer
    // never refers to a deleted host.
    SetHost(nullptr);
    host.reset();
    boxes.reset();
    SendEmailHook = nullptr;
    RunTaskHook = nullptr;
    UpdateBoxValueHook = nullptr;
    ResetDownloadState();
    OptionsState::Instance().Unload();
    // The host override is reloaded after the variable is cleared, so an override set by one test
    // does not carry into the next.
    qunsetenv("BRIX_SITES");
    ReloadHostOverride();
}

QString UpdateTest::TempFile(const QString& name) const
{
    return dir.filePath(name);
}

void UpdateTest::Store(const QString& name, const QString& text)
{
    // Every value is written as a REG_SZ string in the SettingsKey key under HKEY_CURRENT_USER.
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text), REG_SZ);
}

void UpdateTest::TickOnly(std::initializer_list<int> ticked)
{
    TickOnly(QList<int>(ticked));
}

// Writes Update0 through Update(UpdateBoxCount - 1). For example, ticked = {2} stores "1" under
// Update2 and "0" under every other name. Numbers outside that range are ignored.
void UpdateTest::TickOnly(const QList<int>& ticked)
{
    for (int box = 0; box < UpdateBoxCount; ++box)
        Store(QStringLiteral("Update%1").arg(box), ticked.contains(box) ? QStringLiteral("1") : QStringLiteral("0"));
    // The run reads the settings window's boxes: load them again from the stored values.
    OptionsState::Instance().Unload();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A readable but empty file still returns a non-null empty array, so callers can tell an empty
    // file from one that could not be opened.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed assertion here returns only from WriteBytes, and the calling test goes on to its
    // next line.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
