#include "Keflork.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Keflork
{
template <typename T> void Keflork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const bool passThrough = param[kFreq] == 1.0f && param[kHigh] <= 0.0f && param[kLow] >= 1.0f;
    double corner = steepCorner(param[kFreq], scale);
    if (corner < kLowestCorner) corner = kLowestCorner;
    const double K = bilinearK(corner);
    // A new corner carries what each section holds to its new coefficients: read at the old
    // weights, a jump of "Freq" between the ends of its range rang to the arcsine's limit.
    for (int k = 0; k < 3; ++k)
    {
        const BiquadCoefficients before = filterStage[k].c;
        filterStage[k].set(corner, kSectionQ[k], bilinearLowpass(K, kSectionQ[k]));
        for (double* h : filterStage[k].history)
            carryDirectHistory(before, filterStage[k].c, h[0], h[1], h[2], h[3]);
    }
    const double high = param[kHigh];
    const double low = param[kLow];

    // The guarded samples feed only the filter; the dry path is the input as it came. The
    // frames are read, guarded, stepped and dithered as pairs, each channel filtered on
    // its own, and the whole takes the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x, StereoPair dry)
                {
                    double yL = std::sin(x[0]);
                    double yR = std::sin(x[1]);
                    for (BiquadStageDF1& stage : filterStage)
                    {
                        yL = stage.step(0, yL);
                        yR = stage.step(1, yR);
                    }
                    const StereoPair lows =
                        pairOf(std::asin(std::clamp(yL, -1.0, 1.0)), std::asin(std::clamp(yR, -1.0, 1.0)));
                    x = passThrough ? dry : (dry - lows) * high + lows * low;
                },
                kSilencingFrame);
        });
}

template void Keflork::processSamples<float>(float**, float**, int32);
template void Keflork::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(
    Keflork, kFilterCategory, 286, true,
    "Keflork is a steep highpass or lowpass filter, like you might find in a speaker crossover.",
    "2022-11-21", {})
} // namespace taviromnivar::Keflork
