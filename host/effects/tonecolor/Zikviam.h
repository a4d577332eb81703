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

        auto channel = [&](double sample, KernelHistory& history, double& lastSample, uint32 seed)
        {
            double y = toneKernel(sample * g, c, history, kZikviamKernel);
            y = softClip(y, clip);
            const double r = smearShare(seed, kSmearDepth);
            const double z = (1.0 - r) * y + r * lastSample;
            lastSample = y;
            keepFinite(lastSample);
            return z * outputLevel;
        };

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& left, double& right)
                         {
                             left = channel(left, historyL, lastSampleL, ditherSeedL);
                             right = channel(right, historyR, lastSampleR, ditherSeedR);
                         });
    }

    KernelHistory historyL = {};
    double lastSampleL = 0.0;
    KernelHistory historyR = {};
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::Zikviam
