// The marker rule shared by the strip, the splitter and the recommendation update.
#include "mainwindow/Markers.h"

#include <cmath>

int MarkerX(int w, double r)
{
    const double x = (r * (w * 2.5 / 100) + (5 - r) * (w - w * 6.5 / 100)) / 4;
    return static_cast<int>(std::nearbyint(x)); // default rounding: halves to even
}

double RecommendationValue(float stored)
{
    return QString::number(stored, 'g', 7).toDouble();
}
