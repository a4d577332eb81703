// Distorted staggered band-passes: five band-pass stages in series, each tuned to its
// own step of a ladder between "First" and "Last" and driven into a sine at its input,
// the whole cascade folded through one more sine at the end. "Nuke" fades the second to
// fifth stage in and raises every stage's drive; the further apart the two ends lie, the
// harder the following stages and the final fold saturate.
#pragma once

#include "XyzFilterCommon.h"

namespace taviromnivar::TZaekias
{
using namespace xyzfilters;

enum
{
    kGain,
    kFirst,
    kLast,
    kNuke,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Gain", "", 0.5f), numberParam("First", "", 0.5f),   numberParam("Last", "", 0.5f),
    numberParam("Nuke", "", 0.0f), numberParam("Dry/Wet", "", 1.0f),
};

class TZaekias : public EffectFrame<TZaekias, kParams>
{
public:
    static constexpr const char* effectName = "TZaekias";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // 1. Input gain, exactly 1 at the middle of "Gain".
        const double g = std::pow(static_cast<double>(param[kGain]) + 0.5, 4.0);
        // 2. to 4. The five stages from "First" to "Last", their drives and scales.
        const double nuke = static_cast<double>(param[kNuke]);
        const StaggeredTuning tuning = staggeredTuning(param[kFirst], param[kLast], nuke, sampleRate);
        for (std::size_t k = 0; k < 5; ++k)
            bandStage[k].tune(tuning.fraction[k], 0.0, tuning.coefficients[k]);
        // 5. Weights of the second to fifth stage; 6. the blend.
        const std::array<double, 4> w = ladderWeights<4>(nuke * 4.0);
        const double wet = static_cast<double>(param[kDryWet]);

        auto stage = [&](std::size_t k, int ch, double p)
        {
            const double x = std::sin(limitSine(p * tuning.drive[k]));
            return bandStage[k].step(x, ch) / tuning.scale[k];
        };
        auto channel = [&](double dry, int ch)
        {
            double p = dry;
            if (g != 1.0) p *= g;
            p = stage(0, ch, p);
            for (std::size_t k = 1; k < 5; ++k)
            {
                const double wk = w[k - 1];
                if (wk > 0.0) p = wk * stage(k, ch, p) + (1.0 - wk) * p;
            }
            // Final fold: never beyond ±1.
            p = std::sin(limitSine(p));
            if (wet < 1.0) return (1.0 - wet) * dry + wet * p;
            return p;
        };
        runFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                  [&](double& left, double& right, int32)
                  {
                      left = channel(left, 0);
                      right = channel(right, 1);
                  });
    }

    // In order of tuning from "First" to "Last"; stage 0 always runs. Each keeps its
    // sine-saturated input and its plain filter output as memories.
    std::array<DirectBiquadStage, 5> bandStage{};
};
} // namespace taviromnivar::TZaekias
