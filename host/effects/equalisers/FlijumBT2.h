// A four-band equaliser: three crossovers, each a seventh-order Butterworth lowpass
// taken apart into three second-order sections and a one-pole, split and recombine the
// signal four times, once per section; the crossover controls also set the sharpness.
#pragma once

#include "host/effects/shared/FourBandControls.h"
#include "EqualiserFrame.h"

namespace taviromnivar::FlijumBT2
{
using enum FourBandControl;
inline constexpr const auto& kParams = kFourBandParams;

// The Q of the three second-order sections of the seventh-order Butterworth lowpass.
inline constexpr double kSectionQ[3] = {2.2469796, 0.80193774, 0.55495813};

// One crossover: its three sections, its one-pole and their states per channel.
struct CrossoverGroup
{
    equalisers::LowpassBiquad section[3];
    double sectionState[3][2][2] = {}; // [section][channel][s1, s2]
    double pole = 0.0;
    double poleState[2] = {};

    void place(double position, double spacing, double sampleRate);
};

class FlijumBT2 : public EffectFrame<FlijumBT2, kParams>
{
public:
    static constexpr const char* effectName = "FlijumBT2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    CrossoverGroup highGroup;
    CrossoverGroup midGroup;
    CrossoverGroup lowGroup;
};
} // namespace taviromnivar::FlijumBT2
