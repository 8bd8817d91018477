#pragma once

#include <QColor>

/// `color` moved towards `with` by `fraction` (0 gives `color`, 1 gives `with`): each of the
/// red, green, blue and alpha components is the weighted sum of the two.
QColor blended(const QColor& color, double fraction, const QColor& with);
