// Reading and storing the program's text settings from the download engine.
#pragma once

#include <QString>

// The setting's text; "" when missing (a number gives its decimal text).
QString ReadSettingText(const QString& name);
// Stores a REG_SZ text under the program's settings key.
void StoreSettingText(const QString& name, const QString& text);
