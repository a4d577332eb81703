// dGavroalmC9
#pragma once

#include "PlateFamily.h"

namespace taviromnivar::dGavroalmC
{
// Fixes the constants that PlateFamily reads at compile time, so the choice of means, clipper and
// output curve costs no test per tick.
struct Traits
{
    static constexpr std::array<int32, 9> earlyLengths = {97, 1123, 379, 619, 1187, 757, 1151, 13, 1093};
    static constexpr std::array<int32, 25> tankLengths = {631, 251, 137, 673, 293, 163, 389, 37,  641,
                                                          661, 17,  719, 787, 31,  83,  823, 127, 653,
                                                          3,   613, 857, 431, 53,  607, 193};
    static constexpr int inputMeans = 2;
    static constexpr bool sineInput = false;
    static constexpr double lowCutShare = 0.25;
    // The signal is doubled before the clip, so it goes flat from about 0.707 on, at 0.9993.
    static constexpr platereverb::PlateClip clip = platereverb::PlateClip::ParabolicDoubled;
    static constexpr double dampingSlope = 0.415;
    // regenGain runs from 2.5e-4 at Damping 0 to 2.915e-4 at 1, so a higher setting feeds back
    // more.
    static constexpr double dampingBase = 0.1;
    static constexpr double lowFrequency = 12.0;
    static constexpr double highFrequency = 26.0;
    static constexpr double bandQ[4] = {0.0015625, 0.0011425, 0.0007225, 0.0003025};
    static constexpr std::size_t firstMeanStage = 1;
    static constexpr std::size_t crossed = 3;
    // Three is the most that outPrev has rows for.
    static constexpr int outputMeans = 3;
    static constexpr bool arcsineOutput = false;
};

class dGavroalmC : public platereverb::PlateFamily<dGavroalmC, Traits>
{
public:
    static constexpr const char* effectName = "dGavroalmC";
};
} // namespace taviromnivar::dGavroalmC
