/*
 * Runs each sample through three chained smoothing poles, subtracts the last from the input and
 * clamps the result around the first. That output is fed back into the next sample's average.
 * Poles, feedback and phase flag are members, so they carry over between blocks.
 */
#include "Skeizeigrom.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::Skeizeigrom
{
TAVIR_REGISTER_EFFECT(Skeizeigrom, subtlety::kSubtletyCategory, 409, true,
                      "Skeizeigrom is a subtle and sophisticated analogifier.", "2022-11-21",
                      {"Basic", "Latest"})

namespace
{
constexpr double kGolden = 0.381966011250105;
constexpr double kSlow = 0.00295;
} // namespace

template <typename T> void Skeizeigrom::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    // Dividing by the rate factor slows the per-sample step as the rate rises: a factor of 2 gives
    // about 0.191.
    const double first = kGolden / os;
    const double slow = kSlow / os;

    const auto channel = [&](Channel& c, double x)
    {
        Poles& p = flip ? c.phaseA : c.phaseB;
        const double avg = (x + c.lastSample) * 0.5;
        onePoleToward(p.firstStage, avg, first);
        onePoleToward(p.secondStage, p.firstStage, slow);
        onePoleToward(p.thirdStage, p.secondStage, slow);
        // A non-finite sample would hold the slow poles, and through the fed-back output
        // the whole channel, at NaN for good.
        subtlety::restartIfNotFinite(p.firstStage);
        subtlety::restartIfNotFinite(p.secondStage);
        subtlety::restartIfNotFinite(p.thirdStage);
        double y = x - p.thirdStage;
        // With firstStage at 0.1 and y at 0.6, the gap of 0.5 is too wide and y becomes about
        // 0.482.
        if (y - p.firstStage > kGolden) y = p.firstStage + kGolden;
        if (y - p.firstStage < -kGolden) y = p.firstStage - kGolden;
        // A NaN input passes both comparisons and lands here, so the next frame's poles restart as
        // well.
        c.lastSample = y;
        return y;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(channelL, sampleL);
                                   sampleR = channel(channelR, sampleR);
                                   // Turned over only after both channels, which must read the
                                   // same phase within a frame.
                                   flip = !flip;
                               });
}

template void Skeizeigrom::processSamples<float>(float**, float**, int32);
template void Skeizeigrom::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Skeizeigrom
