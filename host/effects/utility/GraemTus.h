// A mix check that plays only what survives a 26-pole low-pass cascade: the extreme
// lows.
#pragma once

#include "MonitorStages.h"
#include "host/EffectFrame.h"

#include <array>

namespace taviromnivar::GraemTus
{
inline constexpr std::array<EffectParam, 0> kParams{};

// Left and right run through separate cascades with the same coefficients, so neither channel
// affects the other's filter state.
class GraemTus : public EffectFrame<GraemTus, kParams>
{
public:
    static constexpr const char* effectName = "GraemTus";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Dividing by the rate scale holds the cutoff roughly constant in Hz: at scale 2 the
        // coefficient halves to about 0.0255. It is recomputed per block, so a new sample rate
        // applies from the next block.
        const double k = monitor::kPoleRate / overallScale(sampleRate);
        const double j = 1.0 - k;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double L = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double R = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            outputs[0][i] = static_cast<T>(monitor::subsCascade(L, poleL, k, j));
            outputs[1][i] = static_cast<T>(monitor::subsCascade(R, poleR, k, j));
        }
    }

protected:
    // Pole memory must survive between blocks; clearing it per call would click at block borders.
    double poleL[monitor::kPoleCount] = {};
    double poleR[monitor::kPoleCount] = {};
};
} // namespace taviromnivar::GraemTus
