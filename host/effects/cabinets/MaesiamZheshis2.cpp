#include "MaesiamZheshis2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::MaesiamZheshis2
{
inline constexpr double kGolden = 0.618033988749894;

MaesiamZheshis2::BlockValues MaesiamZheshis2::blockStart()
{
    const double scale = overallScale(sampleRate);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.b = 1.0 - std::pow(p(kCompres) * 0.9, 2.0);
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    v.l = (p(kSpeed) * 180.0 + 20.0) * scale;
    v.passes = cabinets::heldPassCount(std::pow(p(kCompres), 3.0) * 20.0, kPassRoom);
    v.d0 = 0.9 / scale;
    v.output = p(kOutput);
    return v;
}

double MaesiamZheshis2::channelSteps(const BlockValues& v, GainChannel& c, double x) const
{
    const double b = v.b;
    const double l = v.l;
    double& g = c.compGain;
    double& r = c.compDamp;
    for (int p = 0; p < v.passes; ++p)
    {
        double s =
            cabinets::splitAndWeigh(x, v.d0, kGolden, c.splitOut[p], c.splitMem[p], bandGain, bandGain[9]);
        s = s * (g / b);
        const double z = std::fabs(s);
        double next = 0.0;
        if (z > b && b > b / z)
            next = (z * b + r * g) / r;
        else if (z > b)
            next = (r * g - b / z) / r;
        else
            next = (b + 1.1 - z + g * (r * r)) / (r * r);
        g = std::fmax(std::fmin(next, 1.0), b);
        s = s * (g * g);
        r = std::fmax(std::fmin((std::fabs(s * l) + (r - 1.0) * r) / r, 2.0 * l), l);
        x = s;
    }
    // The limit before the sine would hide a NaN that stays in the passes' state.
    cabinets::restartIfNotFinite(x, c);
    x = std::sin(std::fmin(std::fmax(x, -kHalfPi), kHalfPi));
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

TAVIR_REGISTER_EFFECT(MaesiamZheshis2, cabinets::kAmpSimsCategory, 26, true,
                      "MaesiamZheshis2 is a wilder MaesiamZheshis.", "2025-07-27", {"Latest"})
} // namespace taviromnivar::MaesiamZheshis2
