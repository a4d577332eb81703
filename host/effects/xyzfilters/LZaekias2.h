// Sampler-style staggered band-pass with control smoothing: the band coefficients, the
// input gain, the stage count and the dry/wet amount glide across each block; the
// stage drives and make-up divisors follow the controls at once.
#pragma once

#include "LZaekiasCommon.h"

namespace taviromnivar::LZaekias2
{
using namespace xyzfilters;
using namespace xyzfilters::lzaekias;

inline constexpr const auto& kParams = kLZaekiasParams;

class LZaekias2 : public EffectFrame<LZaekias2, kLZaekiasParams>
{
public:
    static constexpr const char* effectName = "LZaekias2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const Block b = blockOf(param, sampleRate);
        for (std::size_t k = 0; k < 5; ++k)
            bandStage[k].startBlock(b.tuning.fraction[k], 0.0, b.tuning.coefficients[k]);
        inputPair.shift(samplerGain(param[kInput]));
        polesPair.shift(static_cast<double>(param[kPoles]));
        dryWetPair.shift(static_cast<double>(param[kDryWet]));
        // A fresh instance starts at its setting: gliding there from the defaults, and from
        // no filter at all, its first frames gave the wet ladder at the default gain where the
        // setting asks for the dry input alone, some 20 dB above what it then gives.
        if (!started)
        {
            for (SmoothedBiquadStage& stage : bandStage) stage.previous = stage.current;
            inputPair.paramFrom = inputPair.paramTo;
            polesPair.paramFrom = polesPair.paramTo;
            dryWetPair.paramFrom = dryWetPair.paramTo;
            started = true;
        }
        outputLowpassA.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);
        outputLowpassB.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);

        runFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                  [&](double& left, double& right, int32 frame)
                  {
                      const int32 framesLeft = sampleFrames - 1 - frame;
                      const double t = glideFactor(frame, sampleFrames);
                      for (SmoothedBiquadStage& stage : bandStage) stage.glide(t);
                      const double gain = inputPair.at(framesLeft, sampleFrames);
                      const std::array<double, 4> w =
                          ladderWeights<4>(polesPair.at(framesLeft, sampleFrames) * 4.0);
                      const double wet = dryWetPair.at(framesLeft, sampleFrames);
                      left = staggeredChannel(left, 0, gain, w, wet, b, bandStage, outputLowpassA,
                                              outputLowpassB, dcBlock);
                      right = staggeredChannel(right, 1, gain, w, wet, b, bandStage, outputLowpassA,
                                               outputLowpassB, dcBlock);
                  });
    }

    DcRemover dcBlock; // dcBlockL, dcBlockR
    std::array<SmoothedBiquadStage, 5> bandStage{};
    // The input pair holds a gain but starts at 0.1, so the first block glides up from it.
    SmoothingPair inputPair{0.1, 0.1};
    SmoothingPair polesPair{0.5, 0.5};
    SmoothingPair dryWetPair{1.0, 1.0};
    // Whether a block has run: the first starts at its setting.
    bool started = false;
    BiquadStage outputLowpassA{};
    BiquadStage outputLowpassB{};
};
} // namespace taviromnivar::LZaekias2
