/*
 * Gates each channel by a count of samples: the length of the current non-positive run lifts
 * gateLevel when a loud sample meets it, and quiet samples wear it down. The gain is gateLevel
 * capped at 1, so what lies above 1 is hold time and the last unit is the fade. The channels share
 * the block's settings but no state, so one can close while the other stays open.
 */
#include "TiskiandZhaeny.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::TiskiandZhaeny
{
TAVIR_REGISTER_EFFECT(TiskiandZhaeny, dynamics::kDynamicsCategory, 190, true,
                      "TiskiandZhaeny is a quick, staccato gate.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})

namespace
{
constexpr int32 kLongestRun = 6000;
} // namespace

template <typename T> void TiskiandZhaeny::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double thresholdLevel = std::pow(static_cast<double>(param[kThresh]), 4) / 3.0 + 0.00018;
    const double releaseStep = 0.0064 / overallScale(sampleRate);
    const double wet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](Channel& c, double x)
    {
        if (x > 0.0)
        {
            if (c.wasNonPositive) c.nonPositiveRun = 0;
            c.wasNonPositive = false;
        }
        else
        {
            c.nonPositiveRun += 1;
            c.wasNonPositive = true;
        }
        if (c.nonPositiveRun > kLongestRun) c.nonPositiveRun = kLongestRun;
        if (std::fabs(x) > thresholdLevel)
        {
            // The run is 0 on positive samples, so only a loud negative one opens the gate, and at
            // once, as the run is then at least 1. A gateLevel of 100 with a releaseStep of 0.0064
            // holds full gain for about 15,470 quiet samples, then fades over some 156.
            if (static_cast<double>(c.nonPositiveRun) > c.gateLevel) c.gateLevel = c.nonPositiveRun;
        }
        else
        {
            c.gateLevel -= releaseStep;
        }
        if (c.gateLevel < 0.0) c.gateLevel = 0.0;
        const double gain = c.gateLevel < 1.0 ? c.gateLevel : 1.0;
        const double sign = x > 0.0 ? 1.0 : -1.0;
        // With the gate fully open the curve's share 1 - gain is +0, so the curve term is
        // a zero with the sign's sign whatever the cosine (finite, as the samples are):
        // the cosine is left out then.
        const double curve = gain == 1.0 ? sign * 0.0 : sign * (1.0 - std::cos(std::fabs(x))) * (1.0 - gain);
        double y = gain * x + curve;
        if (gain == 0.0 && std::fabs(3.0 * y) < thresholdLevel) y = 0.0;
        if (wet != 1.0) y = (1.0 - wet) * x + wet * y;
        return y;
    };

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(left, sampleL);
            sampleR = channel(right, sampleR);
        },
        kSilencingFrame);
}

template void TiskiandZhaeny::processSamples<float>(float**, float**, int32);
template void TiskiandZhaeny::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TiskiandZhaeny
