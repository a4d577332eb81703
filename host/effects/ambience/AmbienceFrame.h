// What the ambiences, echoes and doublers share on top of the core's frame loop:
// their category word, whole-number displays, the admission of input into a line that
// keeps it, and the reduced-rate cycle that runs an engine once every few frames at
// high sample rates and steps linearly between its outputs.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Blocks.h"

#include <cmath>
#include <cstdio>

namespace taviromnivar::ambience
{
inline constexpr const char* kAmbienceCategory = "Ambience";

using ::taviromnivar::FrameStyle;
using ::taviromnivar::processFrames;

// "%d" of the whole part of the value times the factor, the product in double.
template <int Factor> void wholeDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", floorToInt(static_cast<double>(value) * Factor));
}

// A typed whole number plus 0.1 over the factor, so that it survives the floor of the
// display and comes back as the same number.
template <int Factor> double wholeFromText(double x)
{
    return (x + 0.1) / static_cast<double>(Factor);
}

template <int Factor>
constexpr EffectParam wholeParam(const char* name, const char* label, float defaultValue)
{
    EffectParam p = customParam(name, label, defaultValue, wholeDisplay<Factor>);
    p.typeable = true;
    p.fromText = wholeFromText<Factor>;
    return p;
}

// A delay line or filter that feeds itself keeps a non-number for ever: such a sample
// (or an infinite one) enters as silence.
inline double admitFinite(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// An index held inside 0..top; anything else (a non-number included) gives the nearer
// end, 0 for a non-number.
inline int32 clampIndex(double v, int32 top)
{
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(top)) return top;
    return static_cast<int32>(v);
}

// A band-pass biquad with its two states per channel, in transposed direct form.
struct BandPass
{
    BiquadCoefficients c;
    double stateL[2] = {};
    double stateR[2] = {};

    // frequency as a fraction of the rate; the states keep their values.
    void set(double frequency, double q) { c = bilinearBandpass(bilinearK(frequency), q); }

    double step(double x, double* s) const { return transposedStep(c, s[0], s[1], x); }
    double stepL(double x) { return step(x, stateL); }
    double stepR(double x) { return step(x, stateR); }
};

// cycleEnd - 1 two-point averages in a row after the reduced-rate points, each with the
// value it was given last frame (history[2] serves the first stage, at cycleEnd 4 only).
inline double averageCascade(double v, int32 cycleEnd, double* history)
{
    for (int32 stage = 4; stage >= 2; --stage)
    {
        if (cycleEnd < stage) continue;
        double& previous = history[stage - 2];
        const double before = v;
        v = (v + previous) * 0.5;
        previous = before;
    }
    return v;
}

// The engine runs on one frame in cycleEnd (1 below 88.2 kHz, up to 4 from 176.4 kHz)
// and its output is taken one engine period late, stepping in equal parts from the
// previous engine value to the new one over the frames in between.
struct ReducedRate
{
    double lastRefL[7] = {};
    double lastRefR[7] = {};
    int32 cycle = 0;
    int32 cycleEnd = 1;
    // The second third-way point is formed as p + 2 x W rather than as p + W + W; the
    // two can differ in the last bit.
    bool doubledNew = false;

    // At block start; returns cycleEnd.
    int32 begin(float sampleRate)
    {
        cycleEnd = truncateToInt(overallScale(sampleRate));
        if (cycleEnd > 4) cycleEnd = 4;
        if (cycleEnd < 1) cycleEnd = 1;
        if (cycle > cycleEnd - 1) cycle = cycleEnd - 1;
        return cycleEnd;
    }

    void setPoints(double* ref, int32 end, double w) const
    {
        switch (end)
        {
        case 1:
            ref[0] = w;
            break;
        case 2:
            ref[0] = ref[2];
            ref[1] = (ref[0] + w) * 0.5;
            ref[2] = w;
            break;
        case 3:
            ref[0] = ref[3];
            ref[1] = (ref[0] + ref[0] + w) / 3.0;
            ref[2] = doubledNew ? (ref[0] + 2.0 * w) / 3.0 : (ref[0] + w + w) / 3.0;
            ref[3] = w;
            break;
        default:
            ref[0] = ref[4];
            ref[2] = (ref[0] + w) * 0.5;
            ref[1] = (ref[2] + ref[0]) * 0.5;
            ref[3] = (ref[2] + w) * 0.5;
            ref[4] = w;
            break;
        }
    }

    // Per frame: engine(wetL, wetR) runs only on the frame that completes the cycle and
    // yields the new values; outL and outR receive the values for this frame's output.
    template <class Engine> void step(double& outL, double& outR, Engine&& engine)
    {
        ++cycle;
        if (cycle == cycleEnd)
        {
            double wL = 0.0;
            double wR = 0.0;
            engine(wL, wR);
            setPoints(lastRefL, cycleEnd, wL);
            setPoints(lastRefR, cycleEnd, wR);
            cycle = 0;
        }
        outL = lastRefL[cycle];
        outR = lastRefR[cycle];
    }
};
} // namespace taviromnivar::ambience
