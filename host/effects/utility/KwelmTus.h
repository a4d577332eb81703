// A mix check that plays only the sample-to-sample change: the extreme highs.
#pragma once

#include "MonitorStages.h"
#include "host/EffectFrame.h"

#include <array>

namespace taviromnivar::KwelmTus
{
inline constexpr std::array<EffectParam, 0> kParams{};

class KwelmTus : public EffectFrame<KwelmTus, kParams>
{
public:
    static constexpr const char* effectName = "KwelmTus";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            // Both inputs are read before either output is written, so in-place buffers work.
            const double L = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double R = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            // A step from 0.1 to 0.5 gives 0.4 x 2.3026 = 0.92; steps beyond about 0.434 clip at
            // 1.
            outputs[0][i] = static_cast<T>(monitor::slewStage(L, lastSampleL));
            outputs[1][i] = static_cast<T>(monitor::slewStage(R, lastSampleR));
        }
    }

protected:
    // Carried across blocks, so a block's first sample is compared with the previous block's last
    // one.
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::KwelmTus
