// Short forms for the main window's reads of the program's settings key (StoreSetting, from
// core/mdlRegistry.h, writes one).
#pragma once

#include "core/mdlRegistry.h"

inline Variant Setting(const QString &name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name);
}

// Runs one step of a step-tolerant procedure: a failure skips the step only.
template <typename F>
void TryStep(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}
