/*
 * Keeps the font size on the short list of allowed sizes: one function snaps a size onto the list,
 * one formats it, and one walks it a step at a time.
 */
#include "preferences/font_size_rules.h"

#include <algorithm>
#include <cmath>

double nearestAllowedFontSize(double size)
{
    double best = allowedFontSizes.front();
    double bestDistance = std::abs(size - best);
    for (double allowed : allowedFontSizes) {
        // The strict comparison keeps the earlier size on a tie, so 13 gives 12. With NaN every
        // comparison is false and the first size stays.
        if (std::abs(size - allowed) < bestDistance) {
            best = allowed;
            bestDistance = std::abs(size - allowed);
        }
    }
    return best;
}

QString fontSizeText(double size)
{
    // Format 'g' drops trailing zeros: 14.0 shows as "14 pt", 12.5 as "12.5 pt".
    return QStringLiteral("%1 pt").arg(QString::number(size, 'g', 4));
}

FontSizeStep adjustFontSize(double selectedFontSize, int segment)
{
    // The match is exact, so a size such as 13 must be snapped first or the press is ignored.
    const auto found =
        std::find(allowedFontSizes.begin(), allowedFontSizes.end(), selectedFontSize);
    if (found == allowedFontSizes.end()) {
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(found - allowedFontSizes.begin());
    const std::size_t last = allowedFontSizes.size() - 1;
    if (segment == kSmallerSegment) {
        return index == 0 ? FontSizeStep{FontSizeStep::Kind::Beep, selectedFontSize}
                          : FontSizeStep{FontSizeStep::Kind::Resize, allowedFontSizes[index - 1]};
    }
    if (segment == kLargerSegment) {
        return index == last
            ? FontSizeStep{FontSizeStep::Kind::Beep, selectedFontSize}
            : FontSizeStep{FontSizeStep::Kind::Resize, allowedFontSizes[index + 1]};
    }
    return {};
}
