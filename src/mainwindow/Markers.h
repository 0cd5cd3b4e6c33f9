// Where the recommendation marker sits on a rating bar of a given width.
#pragma once

#include <QString>

// Left edge in pixels of the marker for recommendation r (> 0) on a bar w pixels wide:
// 5 (sell) near the left end, 1 (strong buy) near the right end, halves to even.
int MarkerX(int w, double r);

// A stored recommendation read the way the strip reads it: through its decimal text,
// so a stored 2.3 counts as exactly 2.3.
double RecommendationValue(float stored);
