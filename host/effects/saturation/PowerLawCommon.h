// What the power-law saturators share: the shaping x − sign(x)·|x|^(P+1)/(P+1),
// rescaled so that ±1 stays ±1, and the averaging with the previous sample that they
// use at high sample rates.
#pragma once

#include "host/EffectConventions.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::saturation
{
// Averaging is on from about 83.8 kHz upwards.
inline bool powerLawAveraging(double overallscale)
{
    return overallscale > 1.9;
}

struct PowerLaw
{
    int power = 1;  // P
    double t = 0.5; // 1 / (P + 1)
    double r = 2.0; // 1 / P + 1

    explicit PowerLaw(int p) : power(p), t(1.0 / (p + 1.0)), r(1.0 / p + 1.0) {}

    double shape(double x) const
    {
        double f = x;
        for (int i = 0; i < power; ++i) f = f * x;
        if (power % 2 == 1 && x != 0.0) f = std::fabs(x) * (f / x);
        return (x - f * t) * r;
    }

    // shape for both channels side by side, one in each lane: each lane as shape takes it
    // (a lane at zero keeps its plain product).
    StereoPair shape(StereoPair x) const
    {
        StereoPair f = x;
        for (int i = 0; i < power; ++i) f = f * x;
        if (power % 2 == 1)
        {
            const StereoPair odd = pairMagnitude(x) * (f / x);
            f = x != splat<StereoPair>(0.0) ? odd : f;
        }
        return (x - f * t) * r;
    }
};

// P from its formula's value: at least 1, where t and r are defined, and at most
// kHighestPower, so that no typed value asks for an endless product.
inline constexpr double kHighestPower = 100.0;
inline int powerFrom(double formula)
{
    if (!(formula >= 1.0)) return 1;
    if (formula > kHighestPower) return static_cast<int>(kHighestPower);
    return static_cast<int>(formula);
}

// The memories of the two averaging points, per channel (0 left, 1 right).
struct PowerLawMemories
{
    double beforeShaping[2] = {};
    double afterShaping[2] = {};

    static double average(double x, double& memory)
    {
        const double previous = memory;
        memory = x;
        return (x + previous) * 0.5;
    }
};
} // namespace taviromnivar::saturation
