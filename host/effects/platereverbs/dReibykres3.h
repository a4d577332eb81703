// A cathedral-like space: the sine-split network with double damping on the feedback
// and a low-band lift on the tick output.
#pragma once

#include "host/effects/shared/SineSplitCathedral.h"

namespace taviromnivar::dReibykres3
{
struct Traits
{
    // Letters A to Y, rows of the five-by-five grid; U is an all-pass line.
    static constexpr std::array<int32, 25> tankLengths = {824,  982,  753, 402, 1206, 1235, 1396, 1330, 248,
                                                          62,   1407, 40,  245, 1088, 775,  13,   1299, 127,
                                                          1497, 386,  11,  971, 1403, 81,   1480};
    static constexpr double splitGain = 0.00187;
    static constexpr double dampNumerator = 0.2;
    static constexpr bool doubleDamping = true;
    static constexpr double outputNumerator = 0.15;
    static constexpr bool outputLift = true;
    static constexpr bool blendBelow = true;
};

class dReibykres3 : public SineSplitCathedral<dReibykres3, Traits>
{
public:
    static constexpr const char* effectName = "dReibykres3";
};
} // namespace taviromnivar::dReibykres3
