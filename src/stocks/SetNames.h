// Names of the 21 sets, kept as "Group<n>" values under the settings' Groups key;
// a missing or empty value means the default name "Group<n>".
#pragma once

#include <QString>

constexpr int SetCount = 21;   // sets 0..20

class SettingsChange;

QString SetName(int setNumber);
// Stores a new name as one of the user's changes (SettingsChange), creating the Groups key
// when the settings file has none. False when the name was not kept: the set keeps its old
// name, and the change's box says why (the settings file refused it, or cannot hold some
// of its characters).
bool RenameSet(int setNumber, const QString &name, SettingsChange &change);
// The same where no one is told (the error log has a refused write).
bool RenameSet(int setNumber, const QString &name);
