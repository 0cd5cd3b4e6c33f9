// Main window stand-in for the download tests.
#include "FakeMainHost.h"

#include "update/UpdateRun.h"

// With the caption at its base text and button 0 reading "Update", Idle() holds from the start,
// and the first click starts a run.
FakeMainHost::FakeMainHost()
{
    BaseCaption = QStringLiteral("Brixantello 5.1");
    caption = BaseCaption;
    buttonCaption[0] = QStringLiteral("Update");
}

void FakeMainHost::SetCaption(const QString& text)
{
    caption = text;
    captionHistory.append(text);
}

void FakeMainHost::SetPanelText(int index, const QString& text)
{
    panel[index] = text;
    panelHistory[index].append(text);
    if (onPanelText)
        onPanelText(index, text);
}

// Only the Update button, index 0, counts or does anything here. A test's onClick takes the place
// of the default start or stop.
void FakeMainHost::ClickSideButton(int index)
{
    if (index != 0)
        return;
    ++clicks;
    if (onClick) {
        onClick();
        return;
    }
    // "Update" on the button means no run is going, so the click starts one. Any other caption
    // stops the run.
    if (buttonCaption.value(0) == QLatin1String("Update"))
        RunUpdate();
    else
        StopUpdate();
}

bool FakeMainHost::Idle() const
{
    // Keys never set count as idle: no picture counts as "B1", and no enabled flag counts as
    // enabled.
    return buttonCaption.value(0) == QLatin1String("Update") && buttonPicture.value(0, "B1") == QLatin1String("B1")
           && panel.value(6).isEmpty() && panel.value(7).isEmpty() && caption == BaseCaption
           && panelEnabled.value(1, true) && buttonEnabled.value(4, true);
}
