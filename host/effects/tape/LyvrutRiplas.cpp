#include "LyvrutRiplas.h"

#include "host/effects/shared/OxideHead.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::LyvrutRiplas
{
TAVIR_REGISTER_EFFECT(LyvrutRiplas, kLoFiCategory, 310, true,
                      "LyvrutRiplas is an alternate path to vibey old tape sonics.", "2022-11-21", {"Latest"})

namespace
{
// The high band read d samples back (0 <= d < 4) from the history h (newest first) and
// the current sample, blending within each unit step from the older sample to the
// newer; at 4 samples or more the current sample itself.
double delayedHigh(const double* h, double high, double d)
{
    if (d >= 0.0 && d < 1.0) return (1.0 - d) * h[0] + d * high;
    if (d >= 1.0 && d < 2.0) return (2.0 - d) * h[1] + (d - 1.0) * h[0];
    if (d >= 2.0 && d < 3.0) return (3.0 - d) * h[2] + (d - 2.0) * h[1];
    if (d >= 3.0 && d < 4.0) return (4.0 - d) * h[3] + (d - 3.0) * h[2];
    return high;
}
} // namespace

template <typename T> void LyvrutRiplas::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double biasAmount = static_cast<double>(param[kBias]) / 1.31578947368421;
    const double intensity = std::pow(static_cast<double>(param[kIntense]), 2.0) + 0.9;
    const double iirAmount = std::pow(1.0 - intensity / (biasAmount * 4.0 + 10.0), 2.0) / scale;
    const double jitterWidth = intensity / (biasAmount + 1.0) * scale;
    const double jitterOffset = biasAmount * scale;
    const double drive = intensity * 80.0 + 1.0;
    const bool shaped = intensity > 1.0;
    const double inputScale = shaped ? intensity * intensity : 1.0;
    const double lowScale = shaped ? 1.0 / (intensity * intensity) : 1.0;
    const double cubicAmount = shaped ? intensity - 1.0 : 0.0;
    const double highScale = shaped ? (intensity + 1.0) * 0.5 : 1.0;

    // The band split and the low band, before flip moves on.
    auto bands = [&](Channel& c, double in, double& high)
    {
        in *= inputScale;
        double& lp = flip ? c.iirSampleA : c.iirSampleB;
        onePoleToward(lp, in, iirAmount);
        high = in - lp;
        double& low = flip ? c.iirSampleC : c.iirSampleD;
        const double e = std::fabs(high) * cubicAmount;
        onePoleToward(low, in - e * high * e, iirAmount);
        return low;
    };
    // The delayed, saturated high band joined to the low band.
    auto join = [&](Channel& c, double low, double high, uint32 seed)
    {
        double* h = c.delayHistory;
        const double j = delayedHigh(h, high, jitterOffset + seedToUnit(seed) * jitterWidth);
        h[3] = h[2];
        h[2] = h[1];
        h[1] = h[0];
        h[0] = high;
        const double sat = sineClip(j * drive) / drive;
        return low * lowScale + sat * highScale;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            double highL = 0.0;
            double highR = 0.0;
            const double lowL = bands(channelL, left, highL);
            const double lowR = bands(channelR, right, highR);
            flip = !flip;
            left = join(channelL, lowL, highL, ditherSeedL);
            right = join(channelR, lowR, highR, ditherSeedR);
        },
        kSilencingFrame);
}

template void LyvrutRiplas::processSamples<float>(float**, float**, int32);
template void LyvrutRiplas::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LyvrutRiplas
