// Names of the 21 sets, kept as "Group<n>" values under the settings' Groups key;
// a missing or empty value means the default name "Group<n>".
#pragma once

#include <QString>

constexpr int SetCount = 21;   // sets 0..20

QString SetName(int setNumber);
// Stores a new name, creating the Groups key when the settings file has none. False when
// the name was not kept (the set keeps its old name; the error log says why).
bool RenameSet(int setNumber, const QString &name);
