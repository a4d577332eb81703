// A three-band equaliser with two movable crossovers; the split and recombination run
// three times, once for each second-order section of a sixth-order Bessel lowpass.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::FlijumBT
{
enum
{
    kHigh,
    kMid,
    kLow,
    kXoverH,
    kXoverL,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f),   numberParam("Mid", "", 0.5f),    numberParam("Low", "", 0.5f),
    numberParam("XoverH", "", 0.6f), numberParam("XoverL", "", 0.4f),
};
static_assert(std::size(kParams) == kParamCount);

// The sections of the sixth-order Bessel lowpass normalised to -3 dB at 1: frequency
// factor and Q of each.
inline constexpr double kSectionFactor[3] = {1.9047076123, 1.68916826762, 1.60391912877};
inline constexpr double kSectionQ[3] = {1.02331395383, 0.611194546878, 0.510317824749};

class FlijumBT : public EffectFrame<FlijumBT, kParams>
{
public:
    static constexpr const char* effectName = "FlijumBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::LowpassBiquad highSplit[3];
    equalisers::LowpassBiquad lowSplit[3];
    double highState[3][2][2] = {}; // [pass][channel][s1, s2]
    double lowState[3][2][2] = {};
};

// A section frequency, kept where its tangent stays finite at every rate.
double sectionFrequency(double f);
} // namespace taviromnivar::FlijumBT
