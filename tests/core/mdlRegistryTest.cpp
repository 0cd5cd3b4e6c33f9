// Settings access: Empty / "" / number results, key existence, key spelling, value types.
#include "core/ErrorLog.h"
#include "core/mdlRegistry.h"
#include "CoreTestEnv.h"
#include "platform/files/AnsiText.h"
#include "platform/runtime/VbError.h"

#include <QDir>

namespace {
using RegistrySettings = CoreTestEnv;

TEST_F(RegistrySettings, MissingEmptyAndNumberValues)
{
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    const Variant missing = QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("SplashDelay"));
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_TRUE(missing == 0);
    EXPECT_TRUE(missing == QString());

    SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Q_Message"), QString(), REG_SZ);
    const Variant emptyText = QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Q_Message"));
    EXPECT_TRUE(emptyText.IsText());
    EXPECT_TRUE(emptyText == QString());
    EXPECT_THROW((void)(emptyText == 0), VbError);   // a stored "" is not a number

    // A check-box state stored as a number is the one-byte text "1".
    SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Prompt"), 1);
    const auto raw = RegistryStore::Instance().Value(FullKeyName(HKEY_CURRENT_USER, SettingsKey), QStringLiteral("Prompt"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->data, QByteArray("1"));
    const Variant prompt = QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Prompt"));
    EXPECT_TRUE(prompt.IsText());
    EXPECT_TRUE(prompt == 1);
    EXPECT_TRUE(prompt == QStringLiteral("1"));
}

TEST_F(RegistrySettings, NothingIsStoredIntoAMissingKey)
{
    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("RunOnce"), QStringLiteral("1")));
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("RunOnce")).IsEmpty());
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    EXPECT_TRUE(SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("RunOnce"), QStringLiteral("1")));
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("RunOnce")).ToText(), QStringLiteral("1"));
    // The subkey is a key of its own.
    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group1"), QStringLiteral("Tech")));
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group1")).IsEmpty());
}

TEST_F(RegistrySettings, TrailingBackslashAndCaseAddressTheSameKey)
{
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey) + QLatin1Char('\\'));
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey) + QLatin1Char('\\'), QStringLiteral("LastGroup"), 4);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("lastgroup")).ToText(), QStringLiteral("4"));
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\telvor\\BRIXANTELLO5"), QStringLiteral("LastGroup"))
                  .ToText(),
              QStringLiteral("4"));
}

TEST_F(RegistrySettings, DwordReadsAsNumberOtherTypesAsEmpty)
{
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Count"), 7, REG_DWORD);
    const Variant n = QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Count"));
    EXPECT_TRUE(n.IsNumber());
    EXPECT_TRUE(n == 7);
    const QString full = FullKeyName(HKEY_CURRENT_USER, SettingsKey);
    RegistryStore::Instance().SetValue(full, QStringLiteral("Blob"), RegistryValue{REG_BINARY, QByteArray("\x01", 1)});
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Blob")).IsEmpty());
    // A value that another program stored with a terminating zero keeps it.
    RegistryStore::Instance().SetValue(full, QStringLiteral("Z"), RegistryValue{REG_SZ, QByteArray("ab\0", 3)});
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Z")).ToText(), QStringLiteral("ab") + QChar(0));
    // Texts keep their characters through the windows-1252 file.
    SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Email"), QStringLiteral("jos\u00e9@host.test"));
    RegistryStore::Instance().Reload();
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Email")).ToText(), QStringLiteral("jos\u00e9@host.test"));
}
// A value that would make the settings file larger than the program reads at start is a
// write fault, and neither stored nor kept in memory; the file keeps what it had.
TEST_F(RegistrySettings, AValueTooLargeForTheFileIsAWriteFault)
{
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Note"), QStringLiteral("short"));
    const QString full = FullKeyName(HKEY_CURRENT_USER, SettingsKey);
    const QString huge(int(RegistryStore::MaxFileBytes), QLatin1Char('n'));
    EXPECT_EQ(SetValueEx(full, QStringLiteral("Note"), REG_SZ, Variant(huge)), 29);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Note")).ToText(), QStringLiteral("short"));
    RegistryStore::Instance().Reload();
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Note")).ToText(), QStringLiteral("short"));
}

// With the settings file near its cap, a longer value is refused (write fault 29): the old
// value stays, SetKeyValue answers false, and the error log names the setting and the file.
TEST_F(RegistrySettings, AChangeTheFileCannotTakeIsNotKeptAndIsLogged)
{
    CreateNewKey(HKEY_CURRENT_USER, SettingsKey);
    CreateNewKey(HKEY_CURRENT_USER, GroupsKey);
    ASSERT_TRUE(SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group3"), QStringLiteral("Tech")));
    const QString filler(int(RegistryStore::MaxFileBytes) - 1000, QLatin1Char('x'));
    ASSERT_TRUE(SetKeyValue(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Filler"), filler));
    EXPECT_FALSE(ReadFileBytes(ErrorLogPath()).has_value());

    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group3"), QString(2000, QLatin1Char('L'))));
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group3")).ToText(), QStringLiteral("Tech"));

    const QString log = QString::fromLatin1(ReadFileBytes(ErrorLogPath()).value_or(QByteArray()));
    EXPECT_TRUE(log.contains(QStringLiteral("Description:   The setting could not be written: "
                                            "HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\\Groups\\Group3 "
                                            "(settings file %1)")
                                 .arg(QDir::toNativeSeparators(RegistryStore::Instance().FilePath()))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Number:        29\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Where: mdlRegistry_SetKeyValue")));
    EXPECT_EQ(log.count(QStringLiteral("Description:")), 1);
}
} // namespace
