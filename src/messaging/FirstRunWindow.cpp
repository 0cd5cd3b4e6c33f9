// Placement, settings access and the yielding pause of the first-run windows.
#include "messaging/FirstRunWindow.h"

#include "core/mdlRegistry.h"
#include "core/ui/Effects.h"
#include "platform/controls/Twips.h"
#include "platform/events/YieldWait.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void SizeAndCentreTwips(QWidget* window, int width, int height)
{
    // Fixed size keeps the window from being resized. It is centred on the available area of its
    // own screen, or of the primary screen before it has one, so taskbars are left out.
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

QString SettingText(const QString& name)
{
    // A missing value reads as empty text.
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name).ToText();
}

void PauseYielding(int milliseconds)
{
    // Zero or a negative time returns at once without yielding.
    if (milliseconds <= 0)
        return;
    // The condition never becomes true, so only the time limit or the program's quit ends the
    // wait.
    YieldWait().Until([] { return false; }, milliseconds, milliseconds);
}

