#pragma once

/// How a window's zoom changes its tabs' font. A zoom is a number of one-point steps from the
/// saved size; it is never saved.
///
/// The size shown after `steps` steps from `savedSize`, kept within the sizes the preferences
/// offer; no steps shows the saved size as it is.
double zoomedFontSize(double savedSize, int steps);

/// The steps that reach the same size as `steps` without running past a bound, so that the first
/// step back from a bound always changes the size.
int boundedZoomSteps(double savedSize, int steps);
