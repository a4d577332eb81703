// A buss processor: an input curve, a four-band equaliser on three seventh-order
// crossovers, a compressor without a threshold point working on block averages at two
// speeds, a fader that glides across each block, and a clipper whose ceiling falls as
// the sample-to-sample change grows (and which holds every sample back by one).
#pragma once

#include "DynamicsFrame.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <initializer_list>

namespace taviromnivar::T2Krizz
{
inline constexpr EffectParam kParams[] = {
    numberParam("High", "eq", 0.5f), numberParam("HMid", "", 0.5f),      numberParam("LMid", "", 0.5f),
    numberParam("Bass", "", 0.5f),   numberParam("HighF", "freq", 0.5f), numberParam("HMidF", "", 0.5f),
    numberParam("LMidF", "", 0.5f),  numberParam("BassF", "", 0.5f),     numberParam("Thresh", "dyn", 1.0f),
    numberParam("Fader", "", 0.5f),
};

// The last three completed averages of a window (newest first) and the running sum of
// the window in progress.
struct WindowHistory
{
    double newest = 0.0;
    double middle = 0.0;
    double oldest = 0.0;
    double sum = 0.0;

    void complete()
    {
        oldest = middle;
        middle = newest;
        newest = sum;
        sum = 0.0;
    }
    // Brings the averages to another lift.
    void scaleBy(double k)
    {
        newest *= k;
        middle *= k;
        oldest *= k;
        sum *= k;
    }
    // Each average no lower than the level.
    void raiseTo(double level)
    {
        for (double* v : {&newest, &middle, &oldest, &sum}) *v = std::max(*v, level);
    }
    // The mean of the quadratic Bézier curve through the three averages at t and the
    // middle average.
    double envelope(double t) const
    {
        return ((1.0 - t) * (1.0 - t) * oldest + 2.0 * (1.0 - t) * t * middle + t * t * newest + middle) *
               0.5;
    }
};

// One channel of the clipper with the falling ceiling.
struct SlewClipper
{
    double heldSample = 0.0;
    bool clippedHigh = false;
    bool clippedLow = false;

    double process(double x, uint32 seed, int32 spacing);
};

class T2Krizz : public EffectFrame<T2Krizz, kParams>
{
public:
    static constexpr const char* effectName = "T2Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHigh,
        kHMid,
        kLMid,
        kBass,
        kHighF,
        kHMidF,
        kLMidF,
        kBassF,
        kThresh,
        kFader,
        kParamCount
    };

    // One crossover: three second-order sections and the one-pole of the real pole.
    struct Crossover
    {
        dynamics::BiquadStage stages[3]{};
        double poleL = 0.0;
        double poleR = 0.0;
        double poleCoefficient = 0.0;
    };

    Crossover highCross;
    Crossover midCross;
    Crossover lowCross;
    WindowHistory slowL;
    WindowHistory slowR;
    double slowPhase = 1.0;
    WindowHistory fastL;
    WindowHistory fastR;
    double fastPhase = 1.0;
    SlewClipper clipL;
    SlewClipper clipR;
    SmoothingPair fader{0.5, 0.5};
    bool faderStarted = false;
    double liftedBy = 0.0; // the lift the windows' levels are on
    StillRun still;        // the frames in a row of silent input
};
} // namespace taviromnivar::T2Krizz
