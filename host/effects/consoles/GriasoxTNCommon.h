// Building blocks of the consoles that model outside desks (the TN, RP and GF pairs):
// the stepped pan switch, the two-state smoothing stage that splits bands, the
// sine-tracking subsonic stage, and the tone settings that run from cut to boost.
// The per-frame ramp of a setting from the previous call to this one is SmoothingPair.
#pragma once

#include "ConsoleCurves.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{

struct PanSwitch
{
    double left = 1.0;
    double right = 1.0;
};

// Only the side opposite the pan direction is lowered, in 6 dB steps, and muted at the
// end of the range; 0.375 to 0.625 leave both sides at full level.
inline PanSwitch panSwitchGains(float pan)
{
    const double p = (static_cast<double>(pan) + static_cast<double>(pan)) - 1.0;
    const double q = 1.0 - std::fabs(p);
    // floor(1 / q) for a positive q; the count is held at 17 anyway, so it is limited
    // before it becomes an integer.
    const int n = q > 0.0 ? static_cast<int>(std::min(std::floor(1.0 / q), 1000.0)) : 20;
    const int nL = std::clamp(p > 0.25 ? n : 0, 0, 17);
    const int nR = std::clamp(p < -0.25 ? n : 0, 0, 17);
    const auto gainOf = [](int c) { return c >= 17 ? 0.0 : std::ldexp(1.0, -c); };
    return {gainOf(nL), gainOf(nR)};
}

// A tone setting: 0..1 mapped to -1..3, with 0.5 flat.
inline double toneAmount(float setting)
{
    double v = static_cast<double>(setting) * 6.0 - 3.0;
    if (v < 0.0) v = v / 3.0;
    return v;
}

// A two-state low-pass stage; returns the new first state.
inline double smoothingStage(double& a, double& b, double x, double c)
{
    const double oldA = a;
    a = (b + oldA) * (1.0 - c) + x * c;
    b = ((x - oldA) + b) * c * 0.5;
    return a;
}

// Runs the chain of `count` smoothing stages of one channel. The stages are stored
// stage by stage as left a, left b, right a, right b. A non-finite sample would leave
// the chain NaN for good; the chain then starts again from rest.
inline double runSmoothingChain(double* stages, int count, int channel, double x, double c)
{
    for (int s = 0; s < count; ++s)
    {
        double* stage = stages + 4 * s + 2 * channel;
        x = smoothingStage(stage[0], stage[1], x, c);
    }
    if (!std::isfinite(x))
        for (int s = 0; s < count; ++s) stages[4 * s + 2 * channel] = stages[4 * s + 2 * channel + 1] = 0.0;
    return x;
}

// The same chain for both channels at once, stage by stage, the left first: each
// channel's stages see what runSmoothingChain gives them, and the two chains, which
// share nothing, overlap.
inline void runSmoothingChainPair(double* stages, int count, double& left, double& right, double c)
{
    for (int s = 0; s < count; ++s)
    {
        double* stage = stages + 4 * s;
        left = smoothingStage(stage[0], stage[1], left, c);
        right = smoothingStage(stage[2], stage[3], right, c);
    }
    if (!std::isfinite(left))
        for (int s = 0; s < count; ++s) stages[4 * s] = stages[4 * s + 1] = 0.0;
    if (!std::isfinite(right))
        for (int s = 0; s < count; ++s) stages[4 * s + 2] = stages[4 * s + 3] = 0.0;
}

// A sine-tracking stage.
inline double subsonicStage(double& s, double x)
{
    const double r = std::fabs(x * 0.5) + 0.5;
    const double v = std::sin(s - x) * r + s;
    s = v * r;
    return v;
}

// Runs a chain of subsonic stages on x × k and returns 16 × the result limited to
// -0.25..0.25: what the effect adds to or takes from its signal. A chain that a
// non-finite sample made NaN starts again from rest.
template <int Count> inline double subsonicCorrection(double (&states)[Count], double x, double k)
{
    double v = x * k;
    for (double& s : states) v = subsonicStage(s, v);
    if (!std::isfinite(v))
        for (double& s : states) s = 0.0;
    return 16.0 * clampSample(v, -0.25, 0.25);
}

// The cut of the TN channel: a cosine term scaled with the amount.
inline double scaledCut(double q, double g)
{
    const double e = q > 0.0 ? 1.0 - std::cos(g * q) : std::cos(g * std::fabs(q)) - 1.0;
    return (1.0 - g) * q + e * (1.0 - g);
}

// The TN boost: the sine of the band scaled by the amount, plus what is left of the
// plain band while the amount is below 1.
inline double toneBoost(double q, double amount)
{
    return std::sin(q * kHalfPi) * amount + (1.0 - std::min(1.0, amount)) * q;
}

// One sine stage of amount g, as the RP and GF channels chain them.
inline double sineBoost(double q, double g)
{
    return std::sin(q * kHalfPi) * g + (1.0 - g) * q;
}
} // namespace taviromnivar
