// The hooks the tree fills itself, from the libraries it builds on (the stock and
// portfolio sheets, the per-stock sheet builders); higher layers may replace them.
#pragma once

#include "tree/TreeHooks.h"

#include <QHash>

void InstallDefaultTreeHooks(QHash<QString, TreeHook>& hooks);
