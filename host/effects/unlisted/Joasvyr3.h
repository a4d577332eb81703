// A saturator: an input gain, a sine-based curve of the signed square of the signal, a
// correction of the shaped value by the differences of its own shaping error and an
// output gain, both gains gliding as "Smooth" sets.
#pragma once

#include "GlidingSaturatorCommon.h"

namespace taviromnivar::Joasvyr3
{
using namespace unlisted;

class Joasvyr3 : public GlidingSaturator<Joasvyr3>
{
public:
    static constexpr const char* effectName = "Joasvyr3";

    // sin(A |A|) / |A| of the limited signal: about 1.0795 x for small signals, 0.8512
    // with almost no slope at the limit.
    static double curve(double x)
    {
        const double a = limitTo(x, 1.0) * 1.0795;
        return sineTaylor21(a * std::fabs(a)) / std::fabs(a);
    }

    double correct(double x, double y, int channel)
    {
        return curvatureFactor(x, y, channel == 0 ? curveHistoryL : curveHistoryR);
    }

    double curveHistoryL[4] = {};
    double curveHistoryR[4] = {};
};
} // namespace taviromnivar::Joasvyr3
