// A next-generation plate: the Bezier-ticked plate with its larger set of lines and a
// bass ring of up to 16000 ticks.
#pragma once

#include "BezierPlate.h"

namespace taviromnivar::dGavroalm140
{
struct Constants
{
    static constexpr std::array<int32, 25> tankLengths = {466, 233, 747, 70, 776, 719, 130, 511, 148,
                                                          84,  787, 124, 72, 667, 773, 29,  710, 309,
                                                          773, 487, 11,  73, 756, 627, 328};
    static constexpr int32 bassCapacity = 16000;
    static double dampCoef(double regen) { return (1.0 - regen) * 0.5; }
    static double regenGain(double regen) { return ((1.0 - std::pow(1.0 - regen, 2.0)) * 1e-4) + 1.95e-4; }
};

class dGavroalm140 : public platereverb::BezierPlate<dGavroalm140, Constants>
{
public:
    static constexpr const char* effectName = "dGavroalm140";
};
} // namespace taviromnivar::dGavroalm140
