// Window effects of the dialogs: the roll-up close, the tinted see-through background and
// the row of rolled-up strips below the news ticker.
#pragma once

#include "platform/controls/VbColor.h"

#include <functional>

class QWidget;

// Shrinks the window's height in steps (yielding after each) before the caller closes it;
// a maximised window is left alone. Failures are logged as "Misc_RollWindow".
// A window rolls up to close once: from the start of its roll until it is shown again it
// is marked as rolling up, and a second roll is refused; it is leaving from then on as well
// (platform/events/ClosingWindows.h), so no accessor hands it out again. Answers whether the caller may go
// on and close the window: false when another roll of it is under way (or done) or when the
// window went away while the roll yielded. On false the caller returns at once and touches
// nothing of the window.
[[nodiscard]] bool RollWindow(QWidget* form, int steps);

// The closing roll-up of a dialog (25 steps), before it is unloaded: RollWindow on a window
// whose fixed size is first lifted, since the roll must shrink it. Answers as RollWindow.
[[nodiscard]] bool RollUp(QWidget* window);

// True from the start of the window's roll-up until it is shown again: a handler that would
// act before closing the window (an OK) refuses while its Cancel rolls the window up.
bool RollingUp(const QWidget* form);

// Takes a copy of the screen under the window as its background and darkens it with
// colour (each pixel AND colour). Each step that fails is skipped.
void TintForm(QWidget* form, quint32 colour = RGBColor(170, 250, 250));

// Places the rolled-up strips (windows named "Zoom" or "Properties" narrower than 3000 twips)
// side by side below the news ticker, five to a row, in the order the windows were opened.
void ArrangeMinimized(QWidget* form);

// The news ticker's Top in twips (0 while it is docked); the main window may supply it.
void SetTickerTopHook(std::function<int()> hook);

// Starts recording the order in which top-level windows are first shown (ArrangeMinimized's
// order); called by the effects themselves and safe to call again.
void TrackOpenWindows();
