// dGavroalmR9
#pragma once

#include "PlateFamily.h"

namespace taviromnivar::dGavroalmR
{
// Fixes the constants that shape PlateFamily into this plate, with late tank means and the least
// crossing of feedback between channels.
struct Traits
{
    static constexpr std::array<int32, 9> earlyLengths = {31, 661, 73, 137, 811, 269, 701, 7, 449};
    static constexpr std::array<int32, 25> tankLengths = {547, 149, 67,  619, 241, 79,  359, 19, 557,
                                                          601, 7,   769, 809, 17,  41,  829, 47, 569,
                                                          3,   509, 857, 433, 29,  449, 137};
    static constexpr int inputMeans = 1;
    static constexpr bool sineInput = false;
    // At full level the input rider turns down only once the cut signal passes 1, as a quarter of
    // that is its threshold.
    static constexpr double lowCutShare = 0.25;
    static constexpr platereverb::PlateClip clip = platereverb::PlateClip::ParabolicDoubled;
    static constexpr double dampingSlope = 0.415;
    static constexpr double dampingBase = 0.1;
    static constexpr double lowFrequency = 21.0;
    // The inner two filters are blended from the ends, giving 21, 22.3, 23.7 and 25 Hz.
    static constexpr double highFrequency = 25.0;
    static constexpr double bandQ[4] = {0.0020736, 0.0019285, 0.0017834, 0.0016384};
    // Only the last two tank stages average their second line.
    static constexpr std::size_t firstMeanStage = 3;
    // Feedback values 0 and 1 cross; 2 to 4 stay in their channel.
    static constexpr std::size_t crossed = 2;
    static constexpr int outputMeans = 2;
    static constexpr bool arcsineOutput = false;
};

class dGavroalmR : public platereverb::PlateFamily<dGavroalmR, Traits>
{
public:
    static constexpr const char* effectName = "dGavroalmR";
};
} // namespace taviromnivar::dGavroalmR
