#include "session/font_zoom.h"

#include <algorithm>
#include <cmath>

#include "settings/setting_limits.h"

double zoomedFontSize(double savedSize, int steps)
{
    if (steps == 0)
        return savedSize;
    // A saved size outside the bounds can only move towards them.
    const double low = std::min(kSmallestFontSize, savedSize);
    const double high = std::max(kLargestFontSize, savedSize);
    return std::clamp(savedSize + steps, low, high);
}

int boundedZoomSteps(double savedSize, int steps)
{
    return int(std::lround(zoomedFontSize(savedSize, steps) - savedSize));
}
