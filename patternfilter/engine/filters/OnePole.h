#pragma once

// The one-pole stage the analogue-style models chain: w = (in - s) * c, y = w + s, s = y + w.
// Its pole sits at 1 - 2c, so c must stay below 1; the models feed it the prewarped
// cutoff tangent directly, which reaches 1 at a quarter of the rate.

namespace vorla
{

// Keeps the one-pole's pole inside the unit circle. Only cutoffs above a quarter of the
// rate are affected; the processor's 2x oversampled rates never exceed it.
constexpr double kMaxOnePoleCoefficient = 0.999;

struct OnePoleStage
{
    double c = 0.0;
    double s = 0.0;
    double y = 0.0;

    double run(double in)
    {
        const double w = (in - s) * c;
        y = w + s;
        s = y + w;
        return y;
    }

    void set(double v) { s = y = v; }
};

} // namespace vorla
