// The fixed entries of the settings window's three drop-down lists.
#pragma once

#include <QStringList>

// Bar skins; the entry index is the skin number.
const QStringList& SkinEntries();
// Update intervals and the minutes each stands for (same order).
const QStringList& IntervalEntries();
const QList<int>& IntervalMinutes();
// Index of the entry for the minutes, or -1 when none stands for them.
int IntervalIndexOfMinutes(double minutes);
// Speech voices; the speech control's voice mode is the index plus 1.
const QStringList& VoiceEntries();
