// The "Settings not saved" box.
#include "core/settings/SettingsNotSaved.h"

#include "platform/files/Registry.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"

#include <QDir>

void SaySettingsNotSaved(const QString &kept, const QString &cause)
{
    const NormalPointer pointer;
    const QString file = QDir::toNativeSeparators(RegistryStore::Instance().FilePath());
    // Nothing here says the error log has the fault: on a full disk the log takes nothing
    // either.
    const QString first = cause.isEmpty()
                              ? QStringLiteral("Your change could not be saved in the settings file %1.").arg(file)
                              : QStringLiteral("Your change could not be saved in the settings file %1: %2.").arg(file, cause);
    MsgBox(first + QStringLiteral("\r\n") + kept, vbOKOnly | vbExclamation, QStringLiteral("Settings not saved"));
}
