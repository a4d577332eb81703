// What the digital lo-fi effects share: the move of a sample onto a coarse grid by
// counted steps, the floor onto a power-of-two grid, the quadratic spline through three
// decimated points (the unlisted family's), the sample-and-hold clock of the continuous crushers, the
// decimating low-pass and low-shelf cut of the later resolution reducers, and the
// logarithmic compander with the constant 255.
#pragma once

#include "host/effects/shared/TapeFrame.h"
#include "host/effects/shared/UnlistedCommon.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::lofi
{
using tape::kLoFiCategory;

// ---- Grids ----------------------------------------------------------------------------

// More steps than any sample within a few times full scale needs, even on the finest
// grid the effects use (2^-12 per step: 32 times full scale).
inline constexpr double kMaxGridSteps = 131072.0;

// Moves v away from zero onto the next whole number of steps by subtracting (or adding)
// the step one at a time, so the result carries the error of that arithmetic; a value on
// a step stays (apart from that error). A value that would take more than kMaxGridSteps
// steps, an infinite one among them, is moved by the same rule in one division, so the
// count stays bounded; a step of 0 or below takes that way too, and one that is not a
// number ends the count at once. A NaN sample passes unchanged.
inline double gridAwayFromZero(double v, double step)
{
    if (std::fabs(v) > step * kMaxGridSteps)
        return std::ceil(std::fabs(v) / step) * step * (v > 0.0 ? 1.0 : -1.0);
    if (v > 0.0)
    {
        double r = v;
        do r -= step;
        while (r > 0.0);
        v -= r;
    }
    if (v < 0.0)
    {
        double r = v;
        do r += step;
        while (r < 0.0);
        v -= r;
    }
    return v;
}

// The largest whole number of grid points not above scale × x + offset, back in units
// of x.
inline double gridFloor(double x, double scale, double offset)
{
    return std::floor(scale * x + offset) / scale;
}

// A power-of-two grid set by a bipolar control c (-1..1): 16 bits at the centre, fewer
// towards either end down to half a bit; below the centre half a grid step is added
// before the floor.
struct PowerGrid
{
    double scale = 1.0;
    double offset = 0.0;

    explicit PowerGrid(double c)
    {
        scale = std::pow(2.0, std::clamp(16.0 * (1.0 - std::fabs(c)), 0.5, 16.0));
        offset = c < 0.0 ? 0.5 / scale : 0.0;
    }
    double operator()(double x) const { return gridFloor(x, scale, offset); }
};

// ---- Splines --------------------------------------------------------------------------

// The three most recent points of a decimated signal, newest first. Its at(t) is twice the
// uniform quadratic B-spline through them at position t (0..1):
// (1 - t)² oldest + (1 + 2 t (1 - t)) middle + t² newest.
using SplinePoints = unlisted::GlideHistory;

// ---- The sample-and-hold clock of the continuous crushers -----------------------------

// A capture clock shared by both channels whose speed and quantisation step glide by
// 1/1000 per sample towards their targets. On a capture the held value is taken at the
// crossing instant between the previous and the current input, and the capture frame
// itself is softened against the value held before.
struct HoldClock
{
    struct Targets
    {
        double blend = 0.0;     // share of the new held value on a capture frame
        double increment = 0.0; // phase added per sample
        double step = 0.0;      // quantisation step
    };

    // Rate 1 captures once per sample at 44.1 kHz (never faster at higher rates), Rate 0
    // once every 2000 samples; Rez 1 leaves the samples alone, Rez 0 steps by a third.
    static Targets targets(float rate, float rez, double scale)
    {
        Targets t;
        const double c = std::min(1.0, std::pow(static_cast<double>(rate), 3.0) + 0.0005);
        t.blend = (c + 1.0) * 0.5;
        t.increment = c / scale;
        t.step = std::pow(1.0 - static_cast<double>(rez), 3.0) / 3.0;
        return t;
    }

    double lastSampleL = 0.0;
    double heldSampleL = 0.0;
    double lastSampleR = 0.0;
    double heldSampleR = 0.0;
    double holdPhase = 0.0;
    double holdIncrement = 0.0;
    double quantStep = 0.0;

    // One frame: the glides, the phase and the hold outputs of the two inputs.
    void hold(const Targets& t, double inL, double inR, double& outL, double& outR)
    {
        holdIncrement = (holdIncrement * 999.0 + t.increment) / 1000.0;
        quantStep = (quantStep * 999.0 + t.step) / 1000.0;
        holdPhase += holdIncrement;
        outL = heldSampleL;
        outR = heldSampleR;
        if (holdPhase > 1.0)
        {
            holdPhase -= 1.0;
            const double f = holdPhase;
            const double newL = f * lastSampleL + (1.0 - f) * inL;
            const double newR = f * lastSampleR + (1.0 - f) * inR;
            outL = t.blend * newL + (1.0 - t.blend) * heldSampleL;
            outR = t.blend * newR + (1.0 - t.blend) * heldSampleR;
            heldSampleL = newL;
            heldSampleR = newR;
        }
    }

    // Both values onto the glided grid and scaled down by its step, once the step is
    // coarse enough to matter.
    void quantise(double& vL, double& vR) const
    {
        if (!(quantStep > 0.0005)) return;
        vL = gridAwayFromZero(vL, quantStep) * (1.0 - quantStep);
        vR = gridAwayFromZero(vR, quantStep) * (1.0 - quantStep);
    }

    void remember(double inL, double inR)
    {
        lastSampleL = inL;
        lastSampleR = inR;
    }
};

// ---- Decimating filters ---------------------------------------------------------------

// The block values of the decimating low-pass ("Bright") and low-shelf cut ("Bassis"):
// the per-frame share of each and the divisor that restores its level.
struct DecimatingSettings
{
    double brightShare = 1.1; // above 1: the low-pass is off
    double brightDivisor = 1.0;
    double bassShare = 0.0; // 0: the cut is off
    double bassDivisor = 1.0;

    DecimatingSettings(float bright, float bassis, double scale)
    {
        const double b = (1.0 - std::pow(static_cast<double>(bright), 2.0)) * 4.0 * scale;
        double f = 999999.0;
        if (b > 1.0)
        {
            f = static_cast<double>(truncateToInt(b));
            brightShare = 0.99999999 / f;
        }
        brightDivisor = 1.0 - f / (f + 1.0) * brightShare;
        double h = std::pow(static_cast<double>(bassis), 4.0) * 0.25 / scale;
        const double m = h > 1e-6 ? static_cast<double>(truncateToInt(1.0 / h)) : 999999.0;
        if (h > 0.0) h = 0.99999999 / m;
        bassShare = h;
        bassDivisor = 1.0 - m / (m + 1.0) * h;
    }
    bool brightOn() const { return brightShare < 1.0; }
    bool bassOn() const { return bassShare > 0.0; }
};

// One decimating stage for both channels: each channel's input is summed, scaled, until
// the shared phase passes the divisor, when the sum becomes a new spline point.
struct DecimatedPair
{
    double sumL = 0.0;
    double sumR = 0.0;
    double phase = 0.0;
    SplinePoints pointsL;
    SplinePoints pointsR;

    void feed(double inL, double inR, double inputShare, double share, double divisor)
    {
        sumL += inL * inputShare;
        sumR += inR * inputShare;
        phase += share;
        if (phase > divisor)
        {
            pointsL.push((0.5 - share * 0.082) * sumL);
            pointsR.push((0.5 - share * 0.082) * sumR);
            sumL = sumR = phase = 0.0;
        }
    }
};

// The low-pass and the cut, once before the hold stage (pass 0, whose low-pass sums half
// of its input) and once after it (pass 1). The low-pass gives twice the spline, the cut
// takes the spline away, each over its divisor.
struct DecimatingFilters
{
    DecimatedPair bright[2];
    DecimatedPair bass[2];

    void run(int pass, const DecimatingSettings& k, double& left, double& right)
    {
        if (k.brightOn())
        {
            DecimatedPair& d = bright[pass];
            d.feed(left, right, (pass == 0 ? 0.5 : 1.0) * k.brightShare, k.brightShare, k.brightDivisor);
            left = d.pointsL.at(d.phase) / k.brightDivisor;
            right = d.pointsR.at(d.phase) / k.brightDivisor;
        }
        if (k.bassOn())
        {
            DecimatedPair& d = bass[pass];
            d.feed(left, right, k.bassShare, k.bassShare, k.bassDivisor);
            left = (left - 0.5 * d.pointsL.at(d.phase)) / k.bassDivisor;
            right = (right - 0.5 * d.pointsR.at(d.phase)) / k.bassDivisor;
        }
    }
};

// ---- The logarithmic samplers ---------------------------------------------------------

// The controls of Mebraesk and Mebraesk2.
enum SamplerControl
{
    kDeFreq,
    kPoarkViark,
    kDryWet,
    kSamplerControlCount
};

// What one channel of either sampler carries: the previous dry input, the held value and
// the hold output of the frame before.
struct SamplerChannel
{
    double lastSample = 0.0;
    double heldSample = 0.0;
    double lastHoldOut = 0.0;
};

// ---- The logarithmic compander --------------------------------------------------------

// ln(255 |v| + 1) / ln 255 with the sign of v, v first held to -1..1: full scale
// companded is 1.0007063189269452, slightly above 1.
inline double compand255(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    if (v > 0.0) return std::log(v * 255.0 + 1.0) / std::log(255.0);
    if (v < 0.0) return -std::log(std::fabs(v) * 255.0 + 1.0) / std::log(255.0);
    return v;
}

// (256^|v| - 1) / 255 with the sign of v, v first held to -1..1; 0 for 0.
inline double expand256(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    if (v > 0.0) return (std::pow(256.0, v) - 1.0) / 255.0;
    if (v < 0.0) return -(std::pow(256.0, std::fabs(v)) - 1.0) / 255.0;
    return 0.0;
}
} // namespace taviromnivar::lofi
