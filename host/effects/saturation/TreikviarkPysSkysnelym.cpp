#include "TreikviarkPysSkysnelym.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::TreikviarkPysSkysnelym
{
TAVIR_REGISTER_EFFECT(TreikviarkPysSkysnelym, saturation::kDistortionCategory, 155, true,
                      "TreikviarkPysSkysnelym is an old weird gnarly sound wrecker :)", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr double kKneeTop = 1.5707963267949;
constexpr double kStableShare = 0.597;
constexpr double kHardScale = 1e21;

// A sine knee above hard: a sine clip at hard 0, a hard clip at ±hard as hard nears 1.
double bandShape(double v, double hard, double scale)
{
    if (std::fabs(v) > hard)
    {
        const double shaped = hard + std::sin(std::min(kKneeTop, (std::fabs(v) - hard) * scale)) / scale;
        v = v > 0.0 ? shaped : -shaped;
    }
    return v;
}
} // namespace

template <typename T> void TreikviarkPysSkysnelym::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    // Above 1 the lowpass memories would overshoot and, from 2 on, diverge: that
    // happens only below 44.1 kHz or with typed values, so the split is held there.
    const double iirAmount =
        std::clamp(std::pow(static_cast<double>(param[kFreqcy]), 3) / overallscale, 0.0, 1.0);
    const double keep = 1.0 - iirAmount;
    // At Freqcy 0 the split's low-passes stop where a higher Freqcy left them, and the
    // bands took that off the input as an offset for ever (0.06 after full-scale noise):
    // they let go instead (StoppedMemory.h); held at 0 from the start they stay at 0.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);
    const double gainH = saturation::dbToGain(static_cast<double>(param[kHGain]) * 48.0);
    const double gainL = saturation::dbToGain(static_cast<double>(param[kLGain]) * 48.0);
    const double hardH = static_cast<double>(param[kHHard]);
    const double scaleH = hardH < 1.0 ? 1.0 / (1.0 - hardH) : kHardScale;
    const double hardL = static_cast<double>(param[kLHard]);
    const double scaleL = hardL < 1.0 ? 1.0 / (1.0 - hardL) : kHardScale;
    const double matrixL = static_cast<double>(param[kLMtrx]);
    const double matrixH = static_cast<double>(param[kHMtrx]);
    const double stable = static_cast<double>(param[kStable]) * kStableShare;
    const double sum = matrixL + matrixH + stable;
    const double weightL = sum * matrixL;
    const double weightH = sum * matrixH;
    const double weightS = sum * stable;
    const double outGain = saturation::dbToGain((static_cast<double>(param[kOutput]) - 1.0) * 48.0);

    const auto bands = [&](double full, double low)
    {
        const double high = bandShape((full - low) * gainH, hardH, scaleH);
        const double shapedLow = bandShape(low * gainL, hardL, scaleL);
        return shapedLow * weightL + high * weightH;
    };

    const auto channel = [&](Channel& c, double x)
    {
        // Pre-average over the history.
        const double s = ((c.history[0] - c.history[1]) * c.averageCoefficient + (c.history[2] + x)) * 0.5;
        c.history[0] = c.history[1];
        c.history[1] = c.history[2];
        c.history[2] = x;

        if (release.releases())
            release.apply(c.lowpassAveraged);
        else
            c.lowpassAveraged = keep * c.lowpassAveraged + iirAmount * s;
        const double bandsA = bands(s, c.lowpassAveraged);
        if (release.releases())
            release.apply(c.lowpassRaw);
        else
            c.lowpassRaw = keep * c.lowpassRaw + iirAmount * x;
        const double bandsB = bands(x, c.lowpassRaw);

        const double d = bandsA - s;
        const double e = bandsB - x;

        double& active = flip ? c.flipStateA : c.flipStateB;
        double& idle = flip ? c.flipStateB : c.flipStateA;
        const double k = c.flipCoefficient;
        const double t = d + k * active;
        active = k * t + e;
        idle = k * (k * idle - d) - e;
        const double y = k * t + k * active;

        return (x * weightS + y) * outGain;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(stateL, sampleL);
                                     sampleR = channel(stateR, sampleR);
                                     flip = !flip;
                                 });
}

template void TreikviarkPysSkysnelym::processSamples<float>(float**, float**, int32);
template void TreikviarkPysSkysnelym::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TreikviarkPysSkysnelym
