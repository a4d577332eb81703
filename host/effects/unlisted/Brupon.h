// A saturator: an input gain, a sine series of the signed 1.5th power of the limited
// signal, a correction of the saturated value by the differences of its own saturation
// error and an output gain, both gains gliding as "Smooth" sets.
#pragma once

#include "GlidingSaturatorCommon.h"

namespace taviromnivar::Brupon
{
using namespace unlisted;

class Brupon : public GlidingSaturator<Brupon>
{
public:
    static constexpr const char* effectName = "Brupon";

    // S(r c) / r with c the limited signal times 1.27 and r its square root: 1.27 x for
    // small signals, at most about 0.8831.
    static double curve(double x)
    {
        const double c = std::max(std::min(x, 1.0), -1.0) * 1.27;
        const double r = std::sqrt(std::fabs(c));
        return sineTaylor21(r * c) / r;
    }

    // The correction reads the kept half of the history; both halves take the new values.
    double correct(double x, double y, int channel)
    {
        double* h = channel == 0 ? errorHistoryL : errorHistoryR;
        const double factor = curvatureFactor(x, y, h + 4);
        for (int k = 0; k < 4; ++k) h[k] = h[4 + k];
        return factor;
    }

    double errorHistoryL[8] = {};
    double errorHistoryR[8] = {};
};
} // namespace taviromnivar::Brupon
