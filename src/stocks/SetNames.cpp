// Reading and writing the set names in the settings store.
#include "stocks/SetNames.h"

#include "core/mdlRegistry.h"

namespace {
QString ValueName(int setNumber) { return QStringLiteral("Group%1").arg(setNumber); }
} // namespace

QString SetName(int setNumber)
{
    const Variant v = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), ValueName(setNumber));
    const QString name = v.IsEmpty() || v.IsNull() ? QString() : v.ToText();
    return name.isEmpty() ? ValueName(setNumber) : name;
}

bool RenameSet(int setNumber, const QString &name)
{
    // A settings file may lack the key of the set names (written or trimmed by hand, or kept
    // from before the first run made it): the rename makes it, as a value needs its key.
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
    return SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), ValueName(setNumber), Variant(name), REG_SZ);
}
