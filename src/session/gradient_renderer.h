#pragma once

#include <QElapsedTimer>

/// The colour of a tab's background: a dark blue whose three channels drift on sines of
/// different periods (about 15.7, 19.0 and 14.0 seconds), on a clock of its own.
class GradientRenderer {
public:
    /// Opaque colour channels, each from 0 to 1.
    struct Color {
        double red;
        double green;
        double blue;
    };

    /// Starts the animation's clock; every renderer has its own time origin.
    GradientRenderer();

    /// The colour `seconds` after the time origin.
    static Color colorAt(double seconds);
    /// The seconds after `seconds` until some channel of colorAt() next rounds to another 8-bit
    /// value: until then a redraw would show exactly the same pixels.
    static double secondsUntilNextColorStep(double seconds);

    /// Seconds since construction, from a monotonic clock.
    double elapsedSeconds() const;

private:
    QElapsedTimer startTime_;
};

/// A channel as the 8-bit value a display shows.
int eightBitChannel(double channel);
