// Grit and punch without fatness: sine stages whose number follows Impact, a blended
// partial stage and a cosine sustain stage, then a limit on how far the output may move
// from one sample to the next.
#pragma once

#include "GritControls.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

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
    // Each bend b below is the sine, or one less the cosine, of an angle held to
    // 0..kQuarter (a non-number giving kQuarter), so b is finite and not below +0, and b
    // weighted by +0 is +0 whatever b is. At such a weight (an Impact of 0) the bend is
    // taken as 0 and its library call left out: every output stays as it was.
    const bool shaping = drivenAt(w);
    const bool sustaining = drivenAt(sustain);

    // Both channels side by side, one in each lane, the last outputs held in a pair for
    // the block and the frames read, guarded and dithered as pairs, in the AVX forms where
    // the processor has them; the library calls lane by lane.
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair quarter = splat<StereoPair>(kQuarter);
    // std::min(kQuarter, |v|·kQuarter), which gives kQuarter for a non-number.
    const auto angleOf = [&](StereoPair v)
    {
        const StereoPair a = pairMagnitude(v) * kQuarter;
        return a < quarter ? a : quarter;
    };
    const auto cosines = [](StereoPair a) { return pairOf(std::cos(a[0]), std::cos(a[1])); };
    StereoPair lastOutput = pairOf(lastOutputL, lastOutputR);

    processFramePairsInWideLanes<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const StereoPair d = frame;
            StereoPair x = frame;
            double c = D;
            for (int n = 0; c > 1.0 && n < kMostStages; ++n)
            {
                const StereoPair a = angleOf(x);
                x = pairOf(signedUnless(std::sin(a[0]), x[0]), signedUnless(std::sin(a[1]), x[1]));
                c -= 1.0;
            }
            StereoPair b = zero;
            if (shaping)
            {
                const StereoPair a = angleOf(x);
                b = D > 0.0 ? pairOf(std::sin(a[0]), std::sin(a[1])) : 1.0 - cosines(a);
            }
            x = x > zero ? b * w + (1.0 - w) * x : (1.0 - w) * x - b * w;
            b = sustaining ? 1.0 - cosines(angleOf(x)) : zero;
            x = x > zero ? (1.0 - sustain) * x + b * sustain : (1.0 - sustain) * x - b * sustain;
            const StereoPair delta = x - lastOutput;
            x = delta > m ? lastOutput + m : x;
            x = -delta > m ? lastOutput - m : x;
            lastOutput = x;
            // gritOutput in both lanes.
            if (outputLevel < 1.0) x *= outputLevel;
            if (dryWet < 1.0) x = d * (1.0 - dryWet) + x * dryWet;
            frame = x;
        });

    lastOutputL = lastOutput[0];
    lastOutputR = lastOutput[1];
}
} // namespace taviromnivar::KourkSheiflok
