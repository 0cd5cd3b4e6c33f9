// Where the rating scale's five captions stand over the strip's bar: each at its mark, and
// apart from its neighbours at whatever width this platform's fonts give them.
#pragma once

#include <array>
#include <optional>

using ScaleLefts = std::array<int, 5>;

// The left edges, in pixels, of captions `widths` wide over a bar from barLeft, barWidth
// wide: "Sell" at the bar's left end, "Underperform" centred at a fifth, "Hold" ending at
// the middle, "Buy" centred at two thirds, "Strong Buy" ending at the right end. Where two
// would come closer than `gap`, the later one moves right, and from the right end back the
// earlier ones move left as far as needed. Nothing when they do not fit the bar with the
// gaps between them.
std::optional<ScaleLefts> ScaleCaptionLefts(const ScaleLefts &widths, int barLeft, int barWidth, int gap);
