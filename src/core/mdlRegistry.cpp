// Settings access on the registry store: key creation, typed stores and reads.
#include "core/mdlRegistry.h"

#include "core/ErrorLog.h"
#include "platform/files/AnsiText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

#include <QDir>

namespace {
// Result codes as the registry gives them.
constexpr long kSuccess = 0;
// The failure codes SetValueEx and QueryValueEx return. SetKeyValue passes a non-zero code to the
// error log as a number.
constexpr long kFileNotFound = 2;
constexpr long kInvalidParameter = 87;
constexpr long kWriteFault = 29;

// Lays the number out lowest byte first: 0x01020304 gives the bytes 04 03 02 01. A negative number
// goes through quint32, so -1 gives four 0xff bytes. QueryValueEx reverses this layout.
QByteArray DwordBytes(qint32 n)
{
    QByteArray b(4, '\0');
    const quint32 u = quint32(n);
    for (int i = 0; i < 4; ++i)
        b[i] = char((u >> (8 * i)) & 0xff);
    return b;
}
} // namespace

// Maps only the five handles listed; any other root gives "", which every caller here treats as a
// failure. Leading backslashes are stripped, so "\\Software\\X" under 0x80000001 gives
// "HKEY_CURRENT_USER\\Software\\X", and an empty key name gives the root name alone.
QString FullKeyName(quint32 root, const QString &keyName)
{
    QString rootName;
    switch (root) {
    case 0x80000000u: rootName = QStringLiteral("HKEY_CLASSES_ROOT"); break;
    case 0x80000001u: rootName = QStringLiteral("HKEY_CURRENT_USER"); break;
    case 0x80000002u: rootName = QStringLiteral("HKEY_LOCAL_MACHINE"); break;
    case 0x80000003u: rootName = QStringLiteral("HKEY_USERS"); break;
    case 0x80000005u: rootName = QStringLiteral("HKEY_CURRENT_CONFIG"); break;
    default: return QString();
    }
    QString key = keyName;
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    return key.isEmpty() ? rootName : rootName + QLatin1Char('\\') + key;
}

// An unknown root creates nothing and logs nothing. A VbError is logged and not passed on.
void CreateNewKey(quint32 root, const QString &keyName)
{
    try {
        const QString full = FullKeyName(root, keyName);
        if (!full.isEmpty())
            RegistryStore::Instance().CreateKey(full);
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("mdlRegistry_CreateNewKey"));
    }
}

long SetValueEx(const QString &fullKey, const QString &valueName, quint32 valueType, const Variant &value)
{
    try {
        RegistryStore &store = RegistryStore::Instance();
        // The key is checked before the type, so a missing key returns 2 even for a type this
        // function does not store.
        if (!store.KeyExists(fullKey))
            return kFileNotFound;
        RegistryValue v;
        v.type = valueType;
        if (valueType == REG_SZ)
            v.data = EncodeAnsi(value.ToText());
        else if (valueType == REG_DWORD)
            v.data = DwordBytes(CLng(value.ToDouble()));
        else
            return kInvalidParameter;
        return store.SetValue(fullKey, valueName, v) ? kSuccess : kWriteFault;
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("mdlRegistry_SetValueEx"));
        // Any VbError on the way ends as 87, after it is logged.
        return kInvalidParameter;
    }
}

bool SetKeyValue(quint32 root, const QString &keyName, const QString &valueName, const Variant &value,
                 quint32 valueType)
{
    try {
        const QString full = FullKeyName(root, keyName);
        if (full.isEmpty())
            return false;
        const long result = SetValueEx(full, valueName, valueType, value);
        if (result == kSuccess)
            return true;
        // Logs the full key, the value name, the settings file path and the numeric result code.
        // The function then returns false.
        LogError(QStringLiteral("The setting could not be written: %1\\%2 (settings file %3)")
                     .arg(full, valueName, QDir::toNativeSeparators(RegistryStore::Instance().FilePath())),
                 float(result), QStringLiteral("Registry"), QStringLiteral("mdlRegistry_SetKeyValue"));
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("mdlRegistry_SetKeyValue"));
    }
    return false;
}

bool StoreSetting(const QString &name, const QString &text)
{
    return SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text), REG_SZ);
}

// A missing value or one of another type returns -1 without touching value. A DWORD whose data is
// not exactly four bytes returns 87, also leaving value as it was.
long QueryValueEx(const QString &fullKey, const QString &valueName, Variant &value)
{
    try {
        const std::optional<RegistryValue> v = RegistryStore::Instance().Value(fullKey, valueName);
        if (!v)
            return -1;
        if (v->type == REG_SZ) {
            value = Variant(DecodeAnsi(v->data));
            return kSuccess;
        }
        if (v->type == REG_DWORD) {
            if (v->data.size() != 4)
                return kInvalidParameter;
            quint32 n = 0;
            for (int i = 0; i < 4; ++i)
                n |= quint32(static_cast<unsigned char>(v->data[i])) << (8 * i);
            value = Variant(qint32(n));
            return kSuccess;
        }
        return -1;
    } catch (const VbError &e) {
        // InvalidCall errors are not logged, yet still return 87.
        if (e.Number != VbErr::InvalidCall)
            LogError(e, QStringLiteral("QueryValueEx"));
        return kInvalidParameter;
    }
}

// The code from QueryValueEx is not checked. When it fails, value keeps its default construction,
// so the caller gets an empty Variant.
Variant QueryValue(quint32 root, const QString &keyName, const QString &valueName)
{
    Variant value;
    try {
        const QString full = FullKeyName(root, keyName);
        if (full.isEmpty())
            return Variant();
        QueryValueEx(full, valueName, value);
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("mdlRegistry_QueryValue"));
        return Variant();
    }
    return value;
}
