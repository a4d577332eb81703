#include "GeinGavroalm2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <algorithm>

namespace taviromnivar
{
namespace GeinGavroalm2
{
namespace
{
constexpr double kButterQ = 0.57735026919;
constexpr double kAsinLimit = 0.99999;

// A corner that moves carries the biquad's four state pairs to the new coefficients: left
// as they stood, the states of a corner near the top of the band read as a start the new
// one never reaches, and a jump of Bass from its bottom to its top (its corner from the
// cap at 0.45 of the rate down to 200 Hz) rang out 17 dB above either setting held.
void setLowpass(double* biquad, double corner)
{
    const BiquadCoefficients before = BiquadCoefficients::from(biquad + kA0);
    biquad[kCorner] = corner;
    biquad[kQ] = kButterQ;
    const BiquadCoefficients after = bilinearLowpass(bilinearK(biquad[kCorner]), biquad[kQ]);
    after.storeTo(biquad + kA0);
    for (const int state : {kStateFlipL, kStateFlipR, kStateFlopL, kStateFlopR})
        carryTransposedState(before, after, biquad[state], biquad[state + 1]);
}

// One step of the transposed direct form II on the state pair at `state`.
double biquadStep(double* biquad, int state, double x)
{
    return transposedStep(biquad + kA0, biquad + state, x);
}
} // namespace

template <typename T> void GeinGavroalm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overall = overallScale(sampleRate);
    const GeinGavroalmCommon::ChainConstants constants = {
        0.01862 / overall, 0.01102 / overall, 0.1442 / overall, 0.0274 / overall, 0.5, 0.5};

    const double inputGain = std::pow(2.0 * param[kInput], 2.0);
    const double trebleGain = std::pow(2.0 * param[kTreble], 2.0);
    const double bassGain = std::pow(2.0 * param[kBass], 2.0);
    setLowpass(biquadTreble, std::min(0.45, (trebleGain * 2000.0 + 200.0) / sampleRate));
    setLowpass(biquadBass,
               std::min(0.45, (std::pow(2.0 * (1.0 - param[kBass]), 2.0) * 2000.0 + 200.0) / sampleRate));

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        double x[2] = {guardDenormal(static_cast<double>(*in1), ditherSeedL),
                       guardDenormal(static_cast<double>(*in2), ditherSeedR)};
        const int states[2] = {chain.flip ? kStateFlipL : kStateFlopL,
                               chain.flip ? kStateFlipR : kStateFlopR};
        for (int ch = 0; ch < 2; ++ch)
        {
            x[ch] = std::sin(std::clamp(x[ch] * inputGain, -kHalfPi, kHalfPi));
            const double lowT = biquadStep(biquadTreble, states[ch], x[ch]);
            const double lowB = biquadStep(biquadBass, states[ch], x[ch]);
            x[ch] =
                std::asin(std::clamp(lowB * bassGain + (x[ch] - lowT) * trebleGain, -kAsinLimit, kAsinLimit));
        }
        chain.run(x[0], x[1], constants);
        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(x[0], ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(x[1], ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

template void GeinGavroalm2::processSamples<float>(float**, float**, int32);
template void GeinGavroalm2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(GeinGavroalm2, "Utility", 460, false,
                      "GeinGavroalm2 is like an ITB mastering house for electronic music.", "2025-03-30",
                      {"Recommended", "Latest"})
} // namespace GeinGavroalm2
} // namespace taviromnivar
