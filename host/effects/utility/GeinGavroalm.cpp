/*
 * Passes every stereo frame through a denormal guard, the shared mid/side chain and the final
 * conversion. The chain's states and both seeds persist between calls, so blocks must come in
 * order.
 */
#include "GeinGavroalm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar
{
namespace GeinGavroalm
{
template <typename T> void GeinGavroalm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overall = overallScale(sampleRate);
    // Filter coefficients and slew limits are per-sample amounts, so a larger overall shrinks
    // them: at 2, slew1 is 0.075 instead of 0.15. The last two shares sum to 1 and stay fixed.
    const GeinGavroalmCommon::ChainConstants constants = {
        (0.1 / overall) * 0.287496, (0.1 / overall) * 0.20123, 0.15 / overall, 0.127 / overall, 0.586, 0.414};

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        double inputSampleL = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        double inputSampleR = guardDenormal(static_cast<double>(*in2), ditherSeedR);
        chain.run(inputSampleL, inputSampleR, constants);
        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(inputSampleL, ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(inputSampleR, ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

// The template's body is visible only here, so both sample types are instantiated here.
template void GeinGavroalm::processSamples<float>(float**, float**, int32);
template void GeinGavroalm::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(GeinGavroalm, "Utility", 461, false,
                      "GeinGavroalm is ruthless dubplate mastering for electronic music.", "2025-03-17",
                      {"Basic"})
} // namespace GeinGavroalm
} // namespace taviromnivar
