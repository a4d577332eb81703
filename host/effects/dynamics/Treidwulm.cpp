#include "Treidwulm.h"

#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::Treidwulm
{
TAVIR_REGISTER_EFFECT(Treidwulm, dynamics::kDynamicsCategory, 208, true,
                      "Treidwulm is a simpler pile of plerouzz-style compressors with hard clipping.",
                      "2022-11-21", {"Latest"})

template <typename T> void Treidwulm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double boost = static_cast<double>(param[kBoost]);
    const double c = 1.0 + boost * boost;
    const dynamics::StageDivisors d = dynamics::pileDivisors(64.0 / (c * c) * overallScale(sampleRate));
    const double wet = static_cast<double>(param[kDryWet]);
    // A stage's gain is held at the ceiling the block gives it before it is used, as the
    // shared gain of its simpler siblings is: the gains start at 2 and keep what a higher
    // Boost let them reach, and above the ceiling the five stages lifted the first sample
    // of a fresh instance (or of a lowered Boost) by up to 30 dB before they moved.
    for (int s = 0; s < 5; ++s)
    {
        stageGainL[s] = std::min(stageGainL[s], c);
        stageGainR[s] = std::min(stageGainR[s], c);
    }

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double dryL = sampleL;
            const double dryR = sampleR;
            for (int s = 0; s < 5; ++s)
                dynamics::stageGainStepBoth(sampleL, sampleR, stageGainL[s], stageGainR[s], d.d[s], c);
            if (c > 1.0)
            {
                sampleL /= c;
                sampleR /= c;
            }
            if (wet != 1.0)
            {
                sampleL = (1.0 - wet) * dryL + sampleL * wet;
                sampleR = (1.0 - wet) * dryR + sampleR * wet;
            }
            sampleL = std::clamp(sampleL, -0.999, 0.999);
            sampleR = std::clamp(sampleR, -0.999, 0.999);
        },
        kSilencingFrame);
}

template void Treidwulm::processSamples<float>(float**, float**, int32);
template void Treidwulm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Treidwulm
