// Reading and writing the set names in the settings store.
#include "stocks/SetNames.h"

#include "core/mdlRegistry.h"
#include "core/settings/SettingsChange.h"

namespace {
// Set 3 is stored under "Group3", which is also its default name.
QString ValueName(int setNumber) { return QStringLiteral("Group%1").arg(setNumber); }
} // namespace

QString SetName(int setNumber)
{
    const Variant v = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), ValueName(setNumber));
    // An empty or null value and an empty text both fall back to the default, e.g. "Group5" for
    // set 5 with nothing stored.
    const QString name = v.IsEmpty() || v.IsNull() ? QString() : v.ToText();
    return name.isEmpty() ? ValueName(setNumber) : name;
}

bool RenameSet(int setNumber, const QString &name, SettingsChange &change)
{
    // The description names the set by its current name, which is read before the new name is
    // stored.
    return change.StoreUnder(QString::fromLatin1(GroupsKey), ValueName(setNumber), name,
                             QStringLiteral("the name of the set %1").arg(SetName(setNumber)));
}

bool RenameSet(int setNumber, const QString &name)
{
    SettingsChange change;
    return RenameSet(setNumber, name, change);
}
