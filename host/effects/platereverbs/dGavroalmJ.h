// dGavroalmJ9
#pragma once

#include "PlateFamily.h"

namespace taviromnivar::dGavroalmJ
{
// Fixes the constants that shape PlateFamily into this plate, with one input mean, an undoubled
// clip and one output mean.
struct Traits
{
    static constexpr std::array<int32, 9> earlyLengths = {61, 499, 107, 127, 607, 313, 563, 47, 409};
    static constexpr std::array<int32, 25> tankLengths = {631, 281, 97,  709, 307, 149, 313, 37, 659,
                                                          701, 13,  733, 773, 23,  61,  787, 83, 691,
                                                          5,   587, 829, 449, 53,  503, 181};
    static constexpr int inputMeans = 1;
    static constexpr bool sineInput = false;
    // At full level the input rider starts to turn down once the cut signal passes 0.5, as half of
    // that is a quarter.
    static constexpr double lowCutShare = 0.5;
    static constexpr platereverb::PlateClip clip = platereverb::PlateClip::Parabolic;
    static constexpr double dampingSlope = 0.415;
    static constexpr double dampingBase = 0.16;
    static constexpr double lowFrequency = 46.0;
    // Lower than the first frequency, so the four band-passes step downward: 46, 38, 30 and 22 Hz.
    static constexpr double highFrequency = 22.0;
    static constexpr double bandQ[4] = {0.0061504, 0.0045802, 0.0030101, 0.00144};
    // From 0, all five tank stages average their second line.
    static constexpr std::size_t firstMeanStage = 0;
    static constexpr std::size_t crossed = 3;
    static constexpr int outputMeans = 1;
    static constexpr bool arcsineOutput = false;
};

class dGavroalmJ : public platereverb::PlateFamily<dGavroalmJ, Traits>
{
public:
    static constexpr const char* effectName = "dGavroalmJ";
};
} // namespace taviromnivar::dGavroalmJ
