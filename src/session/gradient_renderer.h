#pragma once

#include <QElapsedTimer>

class QOpenGLFunctions;

/// Draws a tab's background: each frame clears the surface to a dark blue whose three channels
/// drift on sines of different periods (about 15.7, 19.0 and 14.0 seconds). No geometry, no
/// shaders, no textures: the whole frame is one clear.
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

    /// Clears the current framebuffer to the colour of the moment, and returns that colour.
    Color draw(QOpenGLFunctions& gl) const;

private:
    QElapsedTimer startTime_;
};

/// A channel as the 8-bit value a display shows.
int eightBitChannel(double channel);
