// A mix check that runs the signal through the arcsine all-pass chain alone, bringing
// out peaks and transients.
#pragma once

#include "MonitorStages.h"
#include "host/EffectFrame.h"

#include <array>

namespace taviromnivar::DwovisTus
{
inline constexpr std::array<EffectParam, 0> kParams{};

class DwovisTus : public EffectFrame<DwovisTus, kParams>
{
public:
    static constexpr const char* effectName = "DwovisTus";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        allpass.setDelays(overallScale(sampleRate));
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            double L = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            double R = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            monitor::peakChain(allpass, L, R);
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(L, ditherSeedL);
            outputs[1][i] = finishSample<T>(R, ditherSeedR);
        }
    }

protected:
    monitor::AllpassBank allpass;
};
} // namespace taviromnivar::DwovisTus
