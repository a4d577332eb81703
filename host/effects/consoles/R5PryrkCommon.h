// The R5Pryrk console: the difference-and-integrate scheme of the Griasox5 halves in
// its bare form, with no input gain, no error correction and no rate scaling. The
// integrator is held within +-1 and leaks by the "Center" setting, which turns each
// half into a gentle high-pass that removes a constant offset.
#pragma once

#include "ConsoleCurves.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar
{
enum
{
    kR5PryrkCenter,
    kR5PryrkParamCount
};

inline constexpr EffectParam kR5PryrkParams[] = {numberParam("Center", "", 0.0f)};

inline constexpr double kR5PryrkSineLimit = 1.57079633;

// 1 at "Center" 0, 0.9990234375 at 0.5, 0.96875 at 1.
inline double centerLeak(float center)
{
    return 1.0 - std::pow(static_cast<double>(center) * 0.5, 5.0);
}

struct R5PryrkIntegrator
{
    double integrator = 0.0; // after leak and clamp
    double last = 0.0;       // the previous input (channel) or its arcsine (buss)

    // Stores the leaked, clamped sum and returns the sum itself.
    double accumulate(double step, double leak)
    {
        const double sum = step + integrator;
        integrator = sum;
        if (leak < 1.0) integrator = sum * leak;
        if (integrator > 1.0)
            integrator = 1.0;
        else if (integrator < -1.0)
            integrator = -1.0;
        // A non-finite sample would leave the integrator NaN for good.
        if (!std::isfinite(integrator)) integrator = 0.0;
        if (!std::isfinite(last)) last = 0.0;
        return sum;
    }
};

// Both channels' integrators side by side, one in each lane, held for a block:
// accumulate of each lane with the operations of its channel.
struct R5PryrkIntegratorPair
{
    StereoPair integrator;
    StereoPair last;

    R5PryrkIntegratorPair(const R5PryrkIntegrator& left, const R5PryrkIntegrator& right)
        : integrator(pairOf(left.integrator, right.integrator)), last(pairOf(left.last, right.last))
    {
    }

    void store(R5PryrkIntegrator& left, R5PryrkIntegrator& right) const
    {
        left = {integrator[0], last[0]};
        right = {integrator[1], last[1]};
    }

    // Leaks: whether the block's leak lies below 1, so that it scales the sum. The last
    // input's test is the caller's.
    template <bool Leaks> StereoPair accumulate(StereoPair step, double leak)
    {
        const StereoPair sum = step + integrator;
        integrator = sum;
        if constexpr (Leaks) integrator = sum * leak;
        integrator = clampSamplePair(integrator, -1.0, 1.0);
        // A non-finite sample would leave the integrator NaN for good. Held within +-1, it
        // is finite unless it is not a number.
        integrator = numberOrZero(integrator);
        return sum;
    }

    // pairFiniteOrZero of a pair whose lanes are finite or not a number.
    static StereoPair numberOrZero(StereoPair v) { return v == v ? v : splat<StereoPair>(0.0); }
};

template <class Derived, bool Buss> class R5PryrkConsole : public ConsoleEffect<Derived, kR5PryrkParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double leak = centerLeak(this->param[kR5PryrkCenter]);
        // Both channels side by side from the guard to the dither, their integrators in
        // pairs held for the block, each lane with the operations of one channel.
        R5PryrkIntegratorPair halves(halfL, halfR);
        if (leak < 1.0)
            processFramePairsInWideLanes<T>(
                inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                [&halves, leak](StereoPair& frame) { frame = channels<true>(frame, halves, leak); });
        else
            processFramePairsInWideLanes<T>(
                inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                [&halves, leak](StereoPair& frame) { frame = channels<false>(frame, halves, leak); });
        halves.store(halfL, halfR);
    }

    R5PryrkIntegrator halfL; // integratorL with lastAsinL or lastSampleL
    R5PryrkIntegrator halfR;

private:
    template <bool Leaks> static StereoPair channels(StereoPair x, R5PryrkIntegratorPair& n, double leak)
    {
        if constexpr (Buss)
        {
            const StereoPair held = clampSamplePair(x, -1.0, 1.0);
            const StereoPair a = pairOf(std::asin(held[0]), std::asin(held[1]));
            const StereoPair d = clampSamplePair(n.last - a, -kR5PryrkSineLimit, kR5PryrkSineLimit);
            // The arcsine of a sample held within +-1 is finite unless it is not a number.
            n.last = R5PryrkIntegratorPair::numberOrZero(a);
            // The output is the sum before leak and clamp: within +-2.
            return n.accumulate<Leaks>(pairOf(std::sin(d[0]), std::sin(d[1])), leak);
        }
        else
        {
            const StereoPair d = clampSamplePair(n.last - x, -1.0, 1.0);
            n.last = x;
            const StereoPair sum = n.accumulate<Leaks>(pairOf(std::asin(d[0]), std::asin(d[1])), leak);
            n.last = pairFiniteOrZero(n.last);
            const StereoPair v = clampSamplePair(sum, -kR5PryrkSineLimit, kR5PryrkSineLimit);
            return pairOf(std::sin(v[0]), std::sin(v[1]));
        }
    }
};
} // namespace taviromnivar
