// The box of a dialog whose change the settings file did not take.
#pragma once

#include <QString>

// Names the settings file; `kept` says in a sentence what stays as it was. Shown under the
// normal pointer even when the caller works under the hourglass.
void SaySettingsNotSaved(const QString &kept);
