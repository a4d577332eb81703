#include "DoamVa.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::DoamVa
{
TAVIR_REGISTER_EFFECT(DoamVa, dynamics::kDynamicsCategory, 182, false,
                      "DoamVa is a radical compressor that eliminates aliasing!", "2025-03-17",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void DoamVa::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double comp = static_cast<double>(param[kComp]);
    const double compAmount = comp * comp * 64.0;
    const double makeupGain = std::sqrt(1.0 + compAmount);
    const double phaseStep = std::min(1.0, (std::pow(static_cast<double>(param[kSpeed]), 6) + 0.0001) / os);
    const double wet = static_cast<double>(param[kDryWet]);
    // A fresh compressor has heard nothing: with its control curve at 0 it let the input
    // through at the full make-up (+18 dB at Comp 1) until its first block was in, a fifth
    // of a second at the slowest Speed. The curve starts at the level that brings the
    // make-up back to unity instead, so it starts at the level of its input (the block in
    // progress too, which the first sample completes).
    if (!started && compAmount > 0.0)
        controlNewest = controlMiddle = controlOldest = peakAccumulator =
            (1.0 - 1.0 / makeupGain) / compAmount;
    started = true;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            curvePhase += phaseStep;
            peakAccumulator += std::max(std::fabs(sampleL), std::fabs(sampleR)) * phaseStep;
            if (curvePhase > 1.0)
            {
                controlOldest = controlMiddle;
                controlMiddle = controlNewest;
                controlNewest = peakAccumulator;
                curvePhase -= 1.0;
                peakAccumulator = 0.0;
            }
            const double t = curvePhase;
            const double lower = t * controlMiddle + (1.0 - t) * controlOldest;
            const double upper = t * controlNewest + (1.0 - t) * controlMiddle;
            const double control = ((lower * (1.0 - t) + controlMiddle) + upper * t) * 0.5 * compAmount;
            const double gain = 1.0 - std::min(control, 1.0);
            const double wetL = sampleL * gain * makeupGain;
            const double wetR = sampleR * gain * makeupGain;
            if (wet < 1.0)
            {
                sampleL = (1.0 - wet) * sampleL + wetL * wet;
                sampleR = (1.0 - wet) * sampleR + wetR * wet;
            }
            else
            {
                sampleL = wetL;
                sampleR = wetR;
            }
            sampleL = clipL.process(sampleL);
            sampleR = clipR.process(sampleR);
        },
        kSilencingFrame);
}

template void DoamVa::processSamples<float>(float**, float**, int32);
template void DoamVa::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DoamVa
