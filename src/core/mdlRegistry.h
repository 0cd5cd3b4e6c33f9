// Settings access of the program: create a key, store a value, read a value, on the
// current user's registry store.
#pragma once

#include "platform/files/Registry.h"
#include "platform/runtime/Variant.h"

#include <QString>

constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;

// The settings key and its set-names subkey (a trailing "\" addresses the same key).
inline constexpr char SettingsKey[] = "Software\\Telvor\\Brixantello5";
inline constexpr char GroupsKey[] = "Software\\Telvor\\Brixantello5\\Groups";

// Creates the key (and any missing parent), or leaves it as it is when it exists.
void CreateNewKey(quint32 root, const QString &keyName);
// Stores one value into an existing key: REG_SZ stores value's text (a number as its
// decimal text), REG_DWORD its 32-bit number. Into a missing key nothing is stored.
// False when the value is not kept (a missing key, or a write fault: the settings file
// could not be written, or would grow past what the program reads); the setting then reads
// as before, and each such change goes to the error log. A dialog the change came from
// tells the user (SaySettingsNotSaved, core/settings/SettingsNotSaved.h).
bool SetKeyValue(quint32 root, const QString &keyName, const QString &valueName,
                 const Variant &value, quint32 valueType = REG_SZ);
// A text stored as the value `name` under the program's settings key (SetKeyValue); false
// when it is not kept. For what the program keeps of its own: a user's choice goes through
// SettingsChange (core/settings/SettingsChange.h), which says a refusal.
bool StoreSetting(const QString &name, const QString &text);
// A text, a 32-bit number, or Empty (missing value or key, or a value of another type).
Variant QueryValue(quint32 root, const QString &keyName, const QString &valueName);

// Value-level operations on a key (full key name as the store spells it). SetValueEx returns
// 0 on success; QueryValueEx returns 0, a failure code, or -1 for a missing value or one of
// another type (out value left unchanged then).
long SetValueEx(const QString &fullKey, const QString &valueName, quint32 valueType, const Variant &value);
long QueryValueEx(const QString &fullKey, const QString &valueName, Variant &value);

// "HKEY_CURRENT_USER\" + keyName for the root handle; "" for a root the store does not keep.
QString FullKeyName(quint32 root, const QString &keyName);
