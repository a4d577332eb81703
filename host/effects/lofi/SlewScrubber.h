// The stylus-wear machine of SheshongBos and SnitwulmSheshongBos: four cascaded stages
// that each replace the current slew (the change from one sample to the next) by a
// moving average of the recent slews over a span of 1 to 20 samples, so the output goes
// on at the speed it was already moving and fine detail is rubbed away. The second
// control brings the stages in one after another; each stage is applied at a fixed
// strength (half in SheshongBos, full in its edgier sibling).
#pragma once

#include "LoFiStages.h"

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
        auto stage = [&](Stage& st, double x, double w, double keep)
        {
            const double slew = x - st.prev;
            // The average over the slews as they will stand, newest first, taken before
            // they move: reading them back straight after the move would wait for it.
            double average = 0.0;
            average += tapRazoda[0] * slew;
            for (int k = 1; k < kTaps; ++k) average += tapRazoda[k] * st.delta[k - 1];
            for (int k = kTaps - 1; k > 0; --k) st.delta[k] = st.delta[k - 1];
            st.delta[0] = slew;
            st.prev = x;
            return (x - (slew - average)) * w + x * keep;
        };

        processFrames<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                         [&](double& left, double& right)
                         {
                             for (int s = 0; s < kStages; ++s)
                             {
                                 if (!(wet[s] > 0.0)) continue;
                                 left = stage(stagesL[s], left, wet[s], dry[s]);
                                 right = stage(stagesR[s], right, wet[s], dry[s]);
                             }
                         });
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
