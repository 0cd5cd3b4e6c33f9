// Stored and live values of the update-task boxes.
#include "UpdateBoxes.h"

#include "UpdateSettings.h"
#include "core/settings/OptionsState.h"

std::function<int(int box)> UpdateBoxValueHook;

int StoredUpdateBox(int box)
{
    const QString text = ReadSettingText(QStringLiteral("Update") + QString::number(box)).trimmed();
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A value the box cannot take leaves it as designed: ticked.
    if (!ok)
        return 1;
    return value == 0 ? 0 : 1;
}

int UpdateBoxValue(int box)
{
    if (box < 0 || box >= UpdateBoxCount)
        return 0;
    if (UpdateBoxValueHook) {
        try {
            return UpdateBoxValueHook(box);
        } catch (...) {
            return 0;
        }
    }
    // The settings window's live boxes (loaded from the stored values on first use).
    return OptionsState::Instance().Box(box);
}
