// A stereo feed-forward reverb: per channel, twelve delay lines in three stages of
// four whose lengths step down by the golden ratio, each stage mixed by subtracting the
// other three lines, the last stage fed back into the first of the same channel. A
// high-pass and a low-pass filter the way in, the same low-pass the way out, and an
// averaging cascade smooths the undersampled output in between.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/ReverbFrame.h"

namespace taviromnivar::Krikvoul
{
inline constexpr EffectParam kParams[] = {
    numberParam("Bigness", "", 0.35f),  numberParam("Longness", "", 0.35f),
    numberParam("Liteness", "", 0.35f), numberParam("Darkness", "", 0.35f),
    numberParam("Wetness", "", 0.35f),
};

class Krikvoul : public EffectFrame<Krikvoul, kParams>
{
public:
    static constexpr const char* effectName = "Krikvoul";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBigness,
        kLongness,
        kLiteness,
        kDarkness,
        kWetness,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The filters' states, left and right side by side.
    StereoPair preFilter = {};
    StereoPair postFilter = {};
    StereoPair inputLowBand = {};

    // Stage 1.
    reverbs1::StereoLine<426> lineI;
    reverbs1::StereoLine<264> lineJ;
    reverbs1::StereoLine<163> lineK;
    reverbs1::StereoLine<101> lineL;
    // Stage 2.
    reverbs1::StereoLine<2916> lineE;
    reverbs1::StereoLine<1804> lineF;
    reverbs1::StereoLine<1115> lineG;
    reverbs1::StereoLine<689> lineH;
    // Stage 3.
    reverbs1::StereoLine<20000> lineA;
    reverbs1::StereoLine<12361> lineB;
    reverbs1::StereoLine<7640> lineC;
    reverbs1::StereoLine<4722> lineD;

    // The lines' positions held for a block, each beside its line's name.
    struct LineRuns
    {
        reverbs1::StereoLineRun<decltype(lineA)> a;
        reverbs1::StereoLineRun<decltype(lineB)> b;
        reverbs1::StereoLineRun<decltype(lineC)> c;
        reverbs1::StereoLineRun<decltype(lineD)> d;
        reverbs1::StereoLineRun<decltype(lineE)> e;
        reverbs1::StereoLineRun<decltype(lineF)> f;
        reverbs1::StereoLineRun<decltype(lineG)> g;
        reverbs1::StereoLineRun<decltype(lineH)> h;
        reverbs1::StereoLineRun<decltype(lineI)> i;
        reverbs1::StereoLineRun<decltype(lineJ)> j;
        reverbs1::StereoLineRun<decltype(lineK)> k;
        reverbs1::StereoLineRun<decltype(lineL)> l;
    };

    // One run of the delay network on both filtered inputs side by side; gives their
    // outputs. Inlined into the frame loop, so that the loop's state stays in registers
    // across the run.
    [[gnu::always_inline]] inline void runNetwork(LineRuns& lines, StereoPair& value, double regen,
                                                  double lag);

    // Lines A to D mixed, fed back into stage 1, and their values after the last lag.
    StereoPair feedback[4] = {};
    StereoPair feedbackPrev[4] = {};
    // Entries 5 to 7 of each ramp are the averaging cascade's memories.
    UndersamplingCycle<10> cycle;
};
} // namespace taviromnivar::Krikvoul
