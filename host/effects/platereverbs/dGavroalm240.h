// A smaller plate with the texture of gold foil: the Bezier-ticked plate with its own
// lines, a bass ring of up to 14000 ticks and a lighter, more damped feedback.
#pragma once

#include "BezierPlate.h"

namespace taviromnivar::dGavroalm240
{
struct Constants
{
    static constexpr std::array<int32, 25> tankLengths = {371, 416, 557, 28,  316, 176, 432, 606, 313,
                                                          157, 567, 54,  40,  467, 573, 31,  542, 147,
                                                          643, 59,  11,  518, 466, 465, 464};
    static constexpr int32 bassCapacity = 14000;
    static double dampCoef(double regen) { return (1.618 - regen) * 0.25; }
    static double regenGain(double regen) { return ((1.0 - std::pow(1.0 - regen, 2.0)) * 5e-5) + 2.3e-4; }
};

class dGavroalm240 : public platereverb::BezierPlate<dGavroalm240, Constants>
{
public:
    static constexpr const char* effectName = "dGavroalm240";
};
} // namespace taviromnivar::dGavroalm240
