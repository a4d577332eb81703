// The stylus-wear machine of SheshongBos and SnitwulmSheshongBos: four cascaded stages
// that each replace the current slew (the change from one sample to the next) by a
// moving average of the recent slews over a span of 1 to 20 samples, so the output goes
// on at the speed it was already moving and fine detail is rubbed away. The second
// control brings the stages in one after another; each stage is applied at a fixed
// strength (half in SheshongBos, full in its edgier sibling).
#pragma once

#include "LoFiStages.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>

namespace taviromnivar::lofi
{
template <class Derived, const auto& Params, double StageStrength>
class SlewScrubber : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // A box average over `span` samples whose last tap carries the fractional part.
        const double span = std::pow(static_cast<double>(this->param[kSpanControl]), 2.0) * 19.0 + 1.0;
        tapRazoda[0] = span > 1.0 ? 1.0 : span;
        double remainder = span > 1.0 ? span - 1.0 : 0.0;
        for (int k = 1; k < kTaps; ++k)
        {
            tapRazoda[k] = remainder > 1.0 ? 1.0 : remainder;
            remainder = remainder > 1.0 ? remainder - 1.0 : 0.0;
        }
        for (int k = 0; k < kTaps; ++k) tapRazoda[k] /= std::max(1.0, span);
        // Past the span the taps are zero.
        std::size_t usedTaps = kTaps;
        while (usedTaps > 0 && tapRazoda[usedTaps - 1] == 0.0) --usedTaps;

        // Exactly a quarter, a half and three quarters each switch the next stage off.
        const double d = static_cast<double>(this->param[kStageControl]) * 4.0;
        double wet[kStages] = {1.0, 1.0, 1.0, d};
        if (d < 1.0)
        {
            wet[0] = d;
            wet[1] = wet[2] = wet[3] = 0.0;
        }
        else if (d < 2.0)
        {
            wet[1] = d - 1.0;
            wet[2] = wet[3] = 0.0;
        }
        else if (d < 3.0)
        {
            wet[2] = d - 2.0;
            wet[3] = 0.0;
        }
        else
            wet[3] = d - 3.0;
        double dry[kStages];
        for (int s = 0; s < kStages; ++s)
        {
            wet[s] *= StageStrength;
            dry[s] = 1.0 - wet[s];
        }

        // A stage fully applied continues from its previous input at the averaged slew.
        // Each stage reads only its own inputs, so it takes a whole chunk before the next
        // one does, both channels side by side, one lane each: the chunk's slews join the
        // stage's recent ones in one line in time order, and the averages of neighbouring
        // frames, newest slew first, run together.
        StereoPair slews[kStages][kTaps + kFrameChunk];
        StereoPair prev[kStages];
        for (int s = 0; s < kStages; ++s)
        {
            for (int k = 0; k < kTaps; ++k)
                slews[s][kTaps - 1 - k] = pairOf(stagesL[s].delta[k], stagesR[s].delta[k]);
            prev[s] = pairOf(stagesL[s].prev, stagesR[s].prev);
        }
        // The chunks are read, guarded and dithered as pairs too, in the AVX forms where the
        // processor has them.
        inWideLanesWherePresent(
            [&]
            {
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                    [&](StereoPair* x, int32 count)
                    {
                        for (int s = 0; s < kStages; ++s)
                        {
                            if (!(wet[s] > 0.0)) continue;
                            StereoPair* slew = slews[s] + kTaps;
                            for (int32 t = 0; t < count; ++t)
                            {
                                slew[t] = x[t] - prev[s];
                                prev[s] = x[t];
                            }
                            StereoPair average[kFrameChunk];
                            chunkFilterSumsOfUsedTaps<kTaps>(tapRazoda, usedTaps, slew, count, average);
                            for (int32 t = 0; t < count; ++t)
                                x[t] = (x[t] - (slew[t] - average[t])) * wet[s] + x[t] * dry[s];
                            std::copy(slews[s] + count, slews[s] + count + kTaps, slews[s]);
                        }
                    });
            });
        for (int s = 0; s < kStages; ++s)
        {
            for (int k = 0; k < kTaps; ++k)
            {
                stagesL[s].delta[k] = slews[s][kTaps - 1 - k][0];
                stagesR[s].delta[k] = slews[s][kTaps - 1 - k][1];
            }
            stagesL[s].prev = prev[s][0];
            stagesR[s].prev = prev[s][1];
        }
    }

protected:
    // Wear or Freq, then Dry/Wet or Apply.
    enum
    {
        kSpanControl,
        kStageControl
    };
    static constexpr int kStages = 4;
    static constexpr int kTaps = 20;

    // One stage of one channel: the recent slews, newest first, and the previous input.
    struct Stage
    {
        double delta[kTaps] = {};
        double prev = 0.0;
    };

    Stage stagesL[kStages];
    Stage stagesR[kStages];
    double tapRazoda[kTaps] = {};
};
} // namespace taviromnivar::lofi
