#include "session/gradient_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// One channel: base + amplitude × sin(angularSpeed × t + phase).
struct Drift {
    double base;
    double amplitude;
    double angularSpeed;
    double phase;

    double at(double seconds) const
    {
        return base + amplitude * std::sin(angularSpeed * seconds + phase);
    }

    // The seconds after `seconds` until the channel next reaches `level`, or infinity when it
    // never does. sin(θ) = x has the solutions asin(x) + 2πk and π − asin(x) + 2πk.
    double secondsUntilLevel(double seconds, double level) const
    {
        const double x = (level - base) / amplitude;
        if (x < -1.0 || x > 1.0) {
            return std::numeric_limits<double>::infinity();
        }
        const double angle = angularSpeed * seconds + phase;
        double earliest = std::numeric_limits<double>::infinity();
        for (const double solution : {std::asin(x), std::numbers::pi - std::asin(x)}) {
            // The first solution strictly after the current angle; a crossing at this very
            // moment has already happened.
            double next = solution + kFullTurn * std::floor((angle - solution) / kFullTurn);
            while (next <= angle + 1e-12) {
                next += kFullTurn;
            }
            earliest = std::min(earliest, (next - angle) / angularSpeed);
        }
        return earliest;
    }

    // The seconds until the channel rounds to another 8-bit value: until it reaches half a step
    // above or below the value it rounds to now.
    double secondsUntilStep(double seconds) const
    {
        const double shown = eightBitChannel(at(seconds));
        return std::min(secondsUntilLevel(seconds, (shown + 0.5) / 255.0),
            secondsUntilLevel(seconds, (shown - 0.5) / 255.0));
    }
};

constexpr Drift kRed{0.04, 0.03, 0.4, 0.0};
constexpr Drift kGreen{0.05, 0.03, 0.33, 1.0};
constexpr Drift kBlue{0.08, 0.04, 0.45, 2.0};

} // namespace

GradientRenderer::GradientRenderer() { startTime_.start(); }

GradientRenderer::Color GradientRenderer::colorAt(double seconds)
{
    return {kRed.at(seconds), kGreen.at(seconds), kBlue.at(seconds)};
}

double GradientRenderer::secondsUntilNextColorStep(double seconds)
{
    return std::min({kRed.secondsUntilStep(seconds), kGreen.secondsUntilStep(seconds),
        kBlue.secondsUntilStep(seconds)});
}

double GradientRenderer::elapsedSeconds() const
{
    return static_cast<double>(startTime_.nsecsElapsed()) / 1e9;
}

int eightBitChannel(double channel)
{
    return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}
