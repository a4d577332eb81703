// A three-band equaliser with fixed crossovers at 4000 Hz and 200 Hz: each crossover is
// a third-order lowpass taken apart into its second-order and first-order sections, and
// the split and recombination run once with each.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::FlijumBT3
{
enum
{
    kHigh,
    kMid,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f),
    numberParam("Mid", "", 0.5f),
    numberParam("Bass", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class FlijumBT3 : public EffectFrame<FlijumBT3, kParams>
{
public:
    static constexpr const char* effectName = "FlijumBT3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::LowpassBiquad highSplit;
    equalisers::LowpassBiquad lowSplit;
    double highSplitState[2][2] = {}; // [channel][s1, s2]
    double lowSplitState[2][2] = {};
    double highPole[2] = {};
    double lowPole[2] = {};
};

// The section frequency of a crossover, kept below half the sample rate.
double splitFrequency(double hz, double sampleRate);
} // namespace taviromnivar::FlijumBT3
