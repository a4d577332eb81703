// A tone shaper and buss soft-clipper: input gain, the 23-tap tone kernel, the sine soft
// clipper, a randomised one-sample smear and a linear output level.
#pragma once

#include "ToneKernels.h"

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

        // Both channels side by side, one lane each, a chunk of frames at a time: the kernel
        // inputs of the chunk, its kernel sums, then the rest of each frame in order.
        PairedToneKernel<23> kernel(historyL, historyR);
        StereoPair last = pairOf(lastSampleL, lastSampleR);
        processFrameChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32* seedsR)
            {
                StereoPair y[kFrameChunk];
                for (int32 t = 0; t < count; ++t) y[t] = pairOf(left[t], right[t]) * g;
                if (kernelOn) kernel.run(y, count, c, kZikviamKernel);
                for (int32 t = 0; t < count; ++t)
                {
                    const StereoPair clipped = softClipBoth(y[t], clip);
                    const StereoPair r = smearShares(seedsL[t], seedsR[t], kSmearDepth);
                    const StereoPair z = (1.0 - r) * clipped + r * last;
                    last = pairFiniteOrZero(clipped);
                    const StereoPair out = z * outputLevel;
                    left[t] = out[0];
                    right[t] = out[1];
                }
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
