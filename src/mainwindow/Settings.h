// Short forms for the main window's reads and writes of the program's settings key.
#pragma once

#include "core/mdlRegistry.h"

inline Variant Setting(const QString &name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name);
}

inline void StoreSetting(const QString &name, const QString &text)
{
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text));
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
