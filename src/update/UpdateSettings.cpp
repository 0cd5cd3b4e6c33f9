// Settings access of the download engine.
#include "UpdateSettings.h"

#include "core/mdlRegistry.h"

// Reading and storing both use the same SettingsKey under HKEY_CURRENT_USER; ToText turns the
// returned Variant into text.
QString ReadSettingText(const QString& name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name).ToText();
}

void StoreSettingText(const QString& name, const QString& text)
{
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text), REG_SZ);
}
