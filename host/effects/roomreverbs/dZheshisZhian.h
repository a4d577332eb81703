// A hall that brings out loud midrange grit: the sine-split network with its own
// lines, one low-pass stage on each feedback path and no lift on the tick output.
#pragma once

#include "host/effects/shared/SineSplitCathedral.h"

namespace taviromnivar::dZheshisZhian
{
struct Traits
{
    // Letters A to Y, rows of the five-by-five grid; U is the all-pass line (11 ticks).
    static constexpr std::array<int32, 25> tankLengths = {543, 402, 793, 223, 849, 886, 480, 658, 389,
                                                          90,  745, 31,  62,  717, 874, 24,  846, 270,
                                                          911, 641, 11,  800, 840, 267, 870};
    static constexpr double splitGain = 0.0019;
    static constexpr double dampNumerator = 0.22;
    static constexpr bool doubleDamping = false;
    static constexpr double outputNumerator = 0.19;
    static constexpr bool outputLift = false;
    static constexpr bool blendBelow = false;
};

class dZheshisZhian : public SineSplitCathedral<dZheshisZhian, Traits>
{
public:
    static constexpr const char* effectName = "dZheshisZhian";
};
} // namespace taviromnivar::dZheshisZhian
