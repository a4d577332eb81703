/*
 * Splits each channel into a band and a remainder, saturates the band, and adds back the remainder
 * plus a low-frequency bump from a feedback loop. Each channel has two filter copies that take
 * alternate samples, though both copies' bumps are heard and decayed on every sample. The highs
 * found beside the band push it before saturation, and the saturated level then sets how fast the
 * bumps decay. A soft clip against the last output and a hard clamp finish the frame.
 */
#include "Giask.h"

#include "host/effects/shared/TapeStages.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::Giask
{
TAVIR_REGISTER_EFFECT(Giask, kTapeCategory, 424, true,
                      "Giask is simplified, all-purpose tape mojo: my personal jam.", "2022-11-21", {})

namespace
{
constexpr double kGolden = 0.3819660112501051;
constexpr double kCeiling = 0.99;
constexpr double kSineLimit = 1.2533141373155;

// Shifts the band against the sign of the channel's highs, more for louder highs.
double pushAgainstHighs(double band, double high)
{
    // The shift grows from 0 to 1 and stays there for highs of magnitude 1 or more; a high of 0.5
    // gives about 0.29.
    const double t = 1.0 - std::cos(std::min(std::fabs(high) * kHalfPiEightPlaces, kHalfPiEightPlaces));
    if (high > 0.0) band -= t;
    if (high < 0.0) band += t;
    return band;
}

double saturate(double band)
{
    // At the limit the sine's argument reaches a quarter turn, so the clamp keeps louder bands
    // from folding back further. A band of 0.5 gives about 0.495; a band of 0 is divided by 1 to
    // avoid 0/0.
    band = std::clamp(band, -kSineLimit, kSineLimit);
    const double m = std::fabs(band);
    return std::sin(m * band) / (m == 0.0 ? 1.0 : m);
}

void decay(double& value, double d)
{
    // Values within d of zero are left alone, so a step never crosses zero and sets up an
    // oscillation.
    if (value > d) value -= d;
    if (value < -d) value += d;
}
} // namespace

template <typename T> void Giask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    constexpr bool isDouble = std::is_same_v<T, double>;
    const double scale = overallScale(sampleRate);
    // Slam spans -12 to +12 dB, with 0.5 giving a gain of exactly 1.
    const double inputGain = std::pow(10.0, ((static_cast<double>(param[kSlam]) - 0.5) * 24.0) / 20.0);
    const double bumpMix = static_cast<double>(param[kBump]) * 0.1;
    for (Copy* c : {&copyAL, &copyBL, &copyAR, &copyBR})
    {
        setBandPass(c->bumpFilter, 0.0072 / scale, 0.0009);
        setBandPass(c->toneFilter, 0.032 / scale, 0.0007);
    }
    const double lagCoefficient = kGolden / scale;
    const double keep = 1.0 - lagCoefficient;
    const double cubic = 0.12 / scale;

    // One channel's filters of the chosen copy: the highs, the bump loop and the band.
    auto channel = [&](Copy& c, double x, double& high, double& band)
    {
        c.lag = keep * c.lag + lagCoefficient * x;
        high = x - c.lag;
        double loop = x * 0.05 + c.bump;
        loop -= loop * loop * loop * cubic;
        // The bump feeds back into its own loop, with the cubic term holding down large values.
        // The clamp keeps the filter output inside the arcsine's domain, as a NaN here would
        // circulate.
        c.bump = std::asin(std::clamp(runBandPass9(c.bumpFilter, std::sin(loop)), -1.0, 1.0));
        band = std::asin(std::clamp(runBandPass9(c.toneFilter, std::sin(x)), -1.0, 1.0));
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            // In double precision a cut scales the whole input and a boost only the band; in
            // single precision the gain touches only the band either way.
            if (isDouble && inputGain < 1.0)
            {
                left *= inputGain;
                right *= inputGain;
            }
            double highL = 0.0, highR = 0.0, bandL = 0.0, bandR = 0.0;
            channel(phaseFlip ? copyAL : copyBL, left, highL, bandL);
            channel(phaseFlip ? copyAR : copyBR, right, highR, bandR);
            // Flipped only after both channels have run, so left and right use matching copies.
            phaseFlip = !phaseFlip;

            left -= bandL;
            right -= bandR;
            if (isDouble ? inputGain > 1.0 : inputGain != 1.0)
            {
                bandL *= inputGain;
                bandR *= inputGain;
            }
            bandL = pushAgainstHighs(bandL, highL);
            bandR = pushAgainstHighs(bandR, highR);
            const double satL = saturate(bandL);
            const double satR = saturate(bandR);

            // Quiet bands drain the bumps fastest, by up to 0.00013 per sample; the saturated
            // level stays below 1, so the step remains positive.
            const double dL = (1.0 - std::fabs(satL)) * 0.00013;
            decay(copyAL.bump, dL);
            decay(copyBL.bump, dL);
            const double dR = (1.0 - std::fabs(satR)) * 0.00013;
            decay(copyAR.bump, dR);
            decay(copyBR.bump, dR);

            double outL = (copyBL.bump + copyAL.bump) * bumpMix + (left + satL);
            double outR = (right + satR) + (copyBR.bump + copyAR.bump) * bumpMix;
            outL = softClipAgainstLast(outL, lastOutputL);
            outR = softClipAgainstLast(outR, lastOutputR);
            left = std::clamp(outL, -kCeiling, kCeiling);
            right = std::clamp(outR, -kCeiling, kCeiling);
        },
        kSilencingFrame);
}

template void Giask::processSamples<float>(float**, float**, int32);
template void Giask::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Giask
