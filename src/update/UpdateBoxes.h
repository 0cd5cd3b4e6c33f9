// The values of the 88 update-task boxes as the update run reads them.
#pragma once

#include <functional>

constexpr int UpdateBoxCount = 88;

// The stored value of box i ("Update" + i under the program's settings key):
// 1 ticked, 0 clear; a missing, empty or unreadable value counts as ticked.
int StoredUpdateBox(int box);

// Replaces where the run reads the box values from; unset, they come from the
// settings window's live boxes.
extern std::function<int(int box)> UpdateBoxValueHook;

// Value of box i for the run: the hook's, or the settings window's live box.
int UpdateBoxValue(int box);
