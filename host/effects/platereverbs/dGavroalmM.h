// dGavroalmM9
#pragma once

#include "PlateFamily.h"

namespace taviromnivar::dGavroalmM
{
// Fixes the constants that make PlateFamily wrap its network in a sine at the input and an arcsine
// at the output, with no clipper between rider and second cut.
struct Traits
{
    static constexpr std::array<int32, 9> earlyLengths = {103, 709, 151, 263, 1433, 593, 1361, 31, 691};
    static constexpr std::array<int32, 25> tankLengths = {619, 181, 101, 677, 401, 151, 409, 31, 641,
                                                          661, 11,  691, 719, 17,  61,  743, 89, 659,
                                                          5,   547, 769, 421, 47,  521, 163};
    static constexpr int inputMeans = 1;
    // Holds the input mean within a quarter turn either way, so the sine never folds back.
    static constexpr bool sineInput = true;
    static constexpr double lowCutShare = 0.5;
    static constexpr platereverb::PlateClip clip = platereverb::PlateClip::None;
    static constexpr double dampingSlope = 0.425;
    static constexpr double dampingBase = 0.16;
    static constexpr double lowFrequency = 20.0;
    static constexpr double highFrequency = 14.0;
    static constexpr double bandQ[4] = {0.0018769, 0.0020834, 0.0022899, 0.0024964};
    static constexpr std::size_t firstMeanStage = 1;
    // All five feedback values cross, so each channel's tank is fed back only from the other's.
    static constexpr std::size_t crossed = 5;
    static constexpr int outputMeans = 2;
    // Replaces the expander; the value is clamped to -1 to 1 first, since asin gives NaN beyond
    // that.
    static constexpr bool arcsineOutput = true;
};

class dGavroalmM : public platereverb::PlateFamily<dGavroalmM, Traits>
{
public:
    static constexpr const char* effectName = "dGavroalmM";
};
} // namespace taviromnivar::dGavroalmM
