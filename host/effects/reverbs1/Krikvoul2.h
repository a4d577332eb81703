// A stereo reverb and blurring delay: a short pre-delay per channel, then twelve delay
// lines in three stages of four, each stage mixed by subtracting the other three lines,
// the last stage fed back into the first with half of it crossing to the other channel.
// One control sets every length, another the ratio between successive lengths and with
// it a lag on the feedback. No filter: the wet signal is the undersampled network output
// after an averaging cascade.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/ReverbFrame.h"

namespace taviromnivar::Krikvoul2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Delay", "", 0.34f),
    numberParam("Regen", "", 0.31f),
    numberParam("Thick", "", 0.28f),
    numberParam("Wet", "", 0.25f),
};

class Krikvoul2 : public EffectFrame<Krikvoul2, kParams>
{
public:
    static constexpr const char* effectName = "Krikvoul2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDelay,
        kRegen,
        kThick,
        kWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    static constexpr int32 kLineCapacity = 10000;
    using Line = reverbs1::StereoLine<kLineCapacity>;

    // The lines' positions held for a block, each beside its line's name.
    struct LineRuns
    {
        reverbs1::StereoLineRun<Line> a, b, c, d, e, f, g, h, i, j, k, l, m;
    };

    // One run of the pre-delay and the network on both channels' inputs side by side; gives
    // their outputs. Inlined into the frame loop, so that the loop's state stays in
    // registers across the run.
    [[gnu::always_inline]] inline void runNetwork(LineRuns& lines, StereoPair& value, double regen,
                                                  double lag);

    Line lineA, lineB, lineC, lineD; // stage 3
    Line lineE, lineF, lineG, lineH; // stage 2
    Line lineI, lineJ, lineK, lineL; // stage 1
    Line lineM;                      // pre-delay

    // Lines A to D mixed, fed back into stage 1, and their values after the last lag.
    StereoPair feedback[4] = {};
    StereoPair feedbackPrev[4] = {};
    // Entries 5 to 7 of each ramp are the averaging cascade's memories.
    UndersamplingCycle<10> cycle;
};
} // namespace taviromnivar::Krikvoul2
