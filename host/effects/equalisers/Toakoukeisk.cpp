#include "Toakoukeisk.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PredictorGain.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Toakoukeisk
{
template <typename T> void Toakoukeisk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    air.shift(param[kAir] + param[kAir]);
    fire.shift(param[kFire] + param[kFire]);
    stone.shift(param[kStone] + param[kStone]);
    const double scale = overallScale(sampleRate);
    const double r = estimatorStrength(param[kRange]);
    const double sq = std::sqrt(scale);
    const double predictorCap = predictorGainCap(scale);
    const double lowCoeff = 0.457 - scale * 0.017;
    const double blend = estimatorBlend(r);
    const StoppedMemoryRelease release = estimatorRelease(r, sampleRate);

    // The predictors and the estimators of both channels side by side, one lane each, the
    // estimators held in pairs across the block.
    EstimatorPair estimators = EstimatorPair::load(estimatorL, estimatorR);
    // The frames read, guarded, stepped and dithered as pairs, and the whole in the AVX
    // forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            // The frames left and the block's length as doubles, as SmoothingPair::at reads
            // them: a whole number steps down by one exactly. The middle's and the bottom's
            // targets glide side by side, each lane as at makes it.
            double framesLeft = static_cast<double>(sampleFrames);
            const double blockFrames = static_cast<double>(sampleFrames);
            const StereoPair bandsFrom = pairOf(fire.paramFrom, stone.paramFrom);
            const StereoPair bandsTo = pairOf(fire.paramTo, stone.paramTo);
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    framesLeft -= 1.0;
                    const double t = framesLeft / blockFrames;
                    const StereoPair bands = t * bandsFrom + (1.0 - t) * bandsTo;
                    const double a = airGain(t * air.paramFrom + (1.0 - t) * air.paramTo, sq + 3.0);
                    const double f = bandGain(bands[0]);
                    const double s = bandGain(bands[1]);
                    const StereoPair lowAvg = predictors.split(x, predictorCap, lowCoeff);
                    const StereoPair high = x - lowAvg;
                    const StereoPair lowBand = estimators.step(lowAvg, r, blend);
                    releaseEstimators(estimators, release);
                    const StereoPair midBand = lowAvg - lowBand;
                    x = (lowBand * s + midBand * f) + high * a;
                },
                kSilencingFrame);
        });
    estimators.store(estimatorL, estimatorR);
}

template void Toakoukeisk::processSamples<float>(float**, float**, int32);
template void Toakoukeisk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Toakoukeisk, kFilterCategory, 257, true,
                      "Toakoukeisk is the non-EQ EQ designed for GriasoxT.", "2024-04-06",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Toakoukeisk
