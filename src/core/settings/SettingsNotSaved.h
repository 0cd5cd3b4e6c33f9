// The box of a dialog whose change the settings file did not take.
#pragma once

#include <QString>

// Names the settings file and, when the file refused a write, why (`cause`, in the words of
// RegistryStore::LastSaveProblem, which follow "could not be saved: "); `kept` says in a
// sentence what stays as it was. Without a cause (a text the file cannot hold, refused
// before anything was written) the first sentence names the file only. Shown under the
// normal pointer even when the caller works under the hourglass.
void SaySettingsNotSaved(const QString &kept, const QString &cause = {});
