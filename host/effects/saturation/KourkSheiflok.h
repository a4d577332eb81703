// Grit and punch without fatness: sine stages whose number follows Impact, a blended
// partial stage and a cosine sustain stage, then a limit on how far the output may move
// from one sample to the next.
#pragma once

#include "GritControls.h"

namespace taviromnivar::KourkSheiflok
{
inline constexpr auto kParams = saturation::gritControls("Impact", 0.0f, 0.0f, 0.0f);

class KourkSheiflok : public EffectFrame<KourkSheiflok, kParams>
{
public:
    static constexpr const char* effectName = "KourkSheiflok";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kImpact,
        kOutputLevel,
        kDryWet,
        kParamCount
    };

    double lastOutputL = 0.0;
    double lastOutputR = 0.0;
};

template <typename T> void KourkSheiflok::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double impact = static_cast<double>(param[kImpact]);
    const double D = impact * 5.0;
    const double w = D / 5.0;
    const double sustain = 1.0 - 1.0 / (impact * D + 1.0);
    const double m = 1.25 - w;
    const double outputLevel = static_cast<double>(param[kOutputLevel]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x, double& lastOutput)
    {
        const double d = x;
        double c = D;
        for (int n = 0; c > 1.0 && n < kMostStages; ++n)
        {
            x = signedUnless(std::sin(std::min(kQuarter, std::fabs(x) * kQuarter)), x);
            c -= 1.0;
        }
        double b = std::min(kQuarter, std::fabs(x) * kQuarter);
        b = D > 0.0 ? std::sin(b) : 1.0 - std::cos(b);
        x = x > 0.0 ? b * w + (1.0 - w) * x : (1.0 - w) * x - b * w;
        b = 1.0 - std::cos(std::min(kQuarter, std::fabs(x) * kQuarter));
        x = x > 0.0 ? (1.0 - sustain) * x + b * sustain : (1.0 - sustain) * x - b * sustain;
        const double delta = x - lastOutput;
        if (delta > m) x = lastOutput + m;
        if (-delta > m) x = lastOutput - m;
        lastOutput = x;
        return gritOutput(x, d, outputLevel, dryWet);
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL = channel(sampleL, lastOutputL);
                         sampleR = channel(sampleR, lastOutputR);
                     });
}
} // namespace taviromnivar::KourkSheiflok
