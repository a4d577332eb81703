// A tone shaper and buss soft-clipper: input gain, the 23-tap tone kernel, the sine soft
// clipper, a randomised one-sample smear and a linear output level.
#pragma once

#include "ToneKernels.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Zikviam
{
using namespace tonecolor;

enum
{
    kHardnss,
    kPersonl,
    kDrive,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Hardnss", "", 0.7f),
    numberParam("Personl", "", 1.0f),
    numberParam("Drive", "", 0.333f, timesThree, thirdOf),
    numberParam("Output", "", 1.0f),
};

inline constexpr double kSmearDepth = 0.022;
inline constexpr double kGainTilt = 0.1695;

class Zikviam : public EffectFrame<Zikviam, kParams>
{
public:
    static constexpr const char* effectName = "Zikviam";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const SoftClipper clip = softClipper(param[kHardnss]);
        const double a = squaredAboveOne(static_cast<double>(param[kPersonl]));
        const double c = std::sqrt(a);
        const double d = squaredAboveOne(static_cast<double>(param[kDrive]) * 3.0);
        const double g = d * (1.0 - kGainTilt * c);
        const double outputLevel = static_cast<double>(param[kOutput]);

        const bool kernelOn = c > 0.0;

        // Both channels side by side, one lane each, a chunk of frames at a time, read,
        // guarded, stepped and dithered as pairs: the kernel inputs of the chunk, its kernel
        // sums, then the clipping and smear of each group of frames as soon as its sums are
        // in. The smear mixes in the previous clipped sample, which no smear result feeds,
        // so its frames do not wait for each other. An output level of exactly 1 gives each
        // sample back as it is, and its product is left out.
        PairedToneKernel<23> kernel(historyL, historyR);
        StereoPair last = pairOf(lastSampleL, lastSampleR);
        const bool unitLevel = outputLevel == 1.0;
        // The whole loop takes the AVX forms where the processor has them: the same
        // operations lane by lane, in the three-operand forms.
        inWideLanesWherePresent(
            [&]
            {
                processSeededFramePairChunks<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair* y, int32 count, const StereoPair* seeds)
                    {
                        const auto finish = [&](int32 from, int32 to)
                        {
                            softClipChunk(y + from, to - from, clip);
                            for (int32 t = from; t < to; ++t)
                            {
                                const StereoPair clipped = y[t];
                                const StereoPair r = smearShares(seeds[t], kSmearDepth);
                                const StereoPair z = (1.0 - r) * clipped + r * last;
                                last = pairFiniteOrZero(clipped);
                                y[t] = unitLevel ? z : z * outputLevel;
                            }
                        };
                        if (kernelOn)
                            kernel.runScaled(y, count, g, c, kZikviamKernel, finish);
                        else
                        {
                            for (int32 t = 0; t < count; ++t) y[t] *= g;
                            finish(0, count);
                        }
                    });
            });
        if (kernelOn) kernel.store(historyL, historyR);
        lastSampleL = last[0];
        lastSampleR = last[1];
    }

    KernelHistory historyL = {};
    double lastSampleL = 0.0;
    KernelHistory historyR = {};
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::Zikviam
