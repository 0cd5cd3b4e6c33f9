// The "Settings not saved" box.
#include "core/settings/SettingsNotSaved.h"

#include "platform/MsgBox.h"
#include "platform/MousePointers.h"
#include "platform/Registry.h"

#include <QDir>

void SaySettingsNotSaved(const QString &kept)
{
    const NormalPointer pointer;
    // Nothing here says the error log has the fault: on a full disk the log takes nothing
    // either.
    MsgBox(QStringLiteral("Your change could not be saved in the settings file %1.\r\n%2")
               .arg(QDir::toNativeSeparators(RegistryStore::Instance().FilePath()), kept),
           vbOKOnly | vbExclamation, QStringLiteral("Settings not saved"));
}
