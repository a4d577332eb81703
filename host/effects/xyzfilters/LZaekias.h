// Sampler-style staggered band-pass: every control steps at block boundaries and the
// filters run in direct form I.
#pragma once

#include "LZaekiasCommon.h"

namespace taviromnivar::LZaekias
{
using namespace xyzfilters;
using namespace xyzfilters::lzaekias;

inline constexpr const auto& kParams = kLZaekiasParams;

class LZaekias : public EffectFrame<LZaekias, kLZaekiasParams>
{
public:
    static constexpr const char* effectName = "LZaekias";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Tuning, gain and weights are worked out once here and captured by reference, so the
        // per-sample lambda only runs the filters.
        const Block b = blockOf(param, sampleRate);
        for (std::size_t k = 0; k < 5; ++k)
            bandStage[k].tune(b.tuning.fraction[k], 0.0, b.tuning.coefficients[k]);
        outputLowpassA.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);
        outputLowpassB.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);
        const double inputGain = samplerGain(param[kInput]);
        // Scales the control to a position on the four-stage ladder: 0.5 gives 2.0, the halfway
        // point.
        const std::array<double, 4> w = ladderWeights<4>(static_cast<double>(param[kPoles]) * 4.0);
        const double dryWet = static_cast<double>(param[kDryWet]);

        runFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                  [&](double& left, double& right, int32)
                  {
                      // Both channels run through the same stage objects, so the channel index
                      // must stay 0 for left and 1 for right on every frame, or their histories
                      // would mix.
                      left = staggeredChannel(left, 0, inputGain, w, dryWet, b, bandStage, outputLowpassA,
                                              outputLowpassB, dcBlock);
                      right = staggeredChannel(right, 1, inputGain, w, dryWet, b, bandStage, outputLowpassA,
                                               outputLowpassB, dcBlock);
                  });
    }

    // Index 0 tuned by "First", index 4 by "Last".
    std::array<DirectBiquadStage, 5> bandStage{};
    // The filters are members so that their history carries over from block to block; as locals
    // they would restart from zero at each boundary. The two low-passes share one tuning but need
    // separate histories.
    DirectBiquadStage outputLowpassA{};
    DirectBiquadStage outputLowpassB{};
    DcRemover dcBlock; // dcBlockL, dcBlockR
};
} // namespace taviromnivar::LZaekias
