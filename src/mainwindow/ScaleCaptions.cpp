// The rating scale's captions placed at their marks and kept apart.
#include "mainwindow/ScaleCaptions.h"

#include <algorithm>
#include <cmath>

std::optional<ScaleLefts> ScaleCaptionLefts(const ScaleLefts &widths, int barLeft, int barWidth, int gap)
{
    const double a = barLeft;
    const double b = barWidth;
    const double marks[5] = {a, a + b / 5 - widths[1] / 2.0, a + b / 2 - widths[2], a + b / 1.5 - widths[3] / 2.0,
                             a + b - widths[4]};
    ScaleLefts lefts{};
    for (int i = 0; i < 5; ++i)
        lefts[i] = int(std::lround(marks[i]));
    // Left to right, none closer to the one before than the gap, the first not before the bar.
    lefts[0] = std::max(lefts[0], barLeft);
    for (int i = 1; i < 5; ++i)
        lefts[i] = std::max(lefts[i], lefts[i - 1] + widths[i - 1] + gap);
    // Right to left, none past the bar's end nor closer to the one after than the gap.
    lefts[4] = std::min(lefts[4], barLeft + barWidth - widths[4]);
    for (int i = 3; i >= 0; --i)
        lefts[i] = std::min(lefts[i], lefts[i + 1] - gap - widths[i]);
    if (lefts[0] < barLeft)
        return std::nullopt;
    return lefts;
}
