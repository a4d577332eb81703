// The sampler-style staggered band-pass ladders: five band-pass stages in series, spread
// from "First" to "Last", each preceded by a sine saturator and followed by a make-up
// division, with "Poles" bringing the second to fifth stage in; then the output section
// of the sampler-style filters and a dry/wet blend. The plain and the smoothed member
// share the parameters, the per-block tuning and the channel's steps.
#pragma once

#include "XyzFilterCommon.h"

namespace taviromnivar::xyzfilters::lzaekias
{
enum
{
    kInput,
    kFirst,
    kLast,
    kPoles,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kLZaekiasParams[] = {
    numberParam("Input", "", 0.1f), numberParam("First", "", 0.5f),   numberParam("Last", "", 0.5f),
    numberParam("Poles", "", 0.5f), numberParam("Dry/Wet", "", 1.0f),
};

// What a block works with: the stage tuning, the DC amount and the output low-passes.
struct Block
{
    StaggeredTuning tuning;
    double dcAmount = 0.0;
    double lowpassFraction = 0.0;
    Coefficients lowpass;
};

inline Block blockOf(const float* param, float sampleRate)
{
    Block b;
    b.tuning = staggeredTuning(param[kFirst], param[kLast], param[kPoles], sampleRate);
    b.dcAmount = dcAmount(sampleRate);
    b.lowpassFraction = outputLowpassFraction(kOutputLowpassHz, sampleRate);
    b.lowpass = resonantCoefficients(Response::lowPass, b.lowpassFraction, kOutputLowpassQ);
    return b;
}

// One channel of either member, over its kind of stages (direct form I or transposed).
template <class Stage, class Lowpass>
double staggeredChannel(double dry, int ch, double inputGain, const std::array<double, 4>& w, double dryWet,
                        const Block& b, std::array<Stage, 5>& bandStage, Lowpass& lowpassA, Lowpass& lowpassB,
                        DcRemover& dcBlock)
{
    const StaggeredTuning& t = b.tuning;
    double x = dry * inputGain;
    // Stage 0; its memories hold the filter output before the make-up division.
    x = bandStage[0].step(std::sin(limitSine(x * t.drive[0])), ch) / t.scale[0];
    for (std::size_t k = 1; k < 5; ++k)
    {
        const double wk = w[k - 1];
        if (!(wk > 0.0)) continue;
        const double y = bandStage[k].step(std::sin(limitSine(x * t.drive[k])), ch);
        x = (y / t.scale[k]) * wk + x * (1.0 - wk);
    }
    x = dcBlock.apply(x, ch, b.dcAmount);
    const double y = lowpassA.step(x, ch);
    double out = lowpassB.step(softClip(y), ch);
    if (dryWet != 1.0) out = out * dryWet + dry * (1.0 - dryWet);
    return out;
}
} // namespace taviromnivar::xyzfilters::lzaekias
