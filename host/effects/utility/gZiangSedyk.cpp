#include "gZiangSedyk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar
{
namespace gZiangSedyk
{
template <typename T> void gZiangSedyk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace gZiangCommon;
    const double gain = param[kGain];
    const double dryWet = param[kDryWet];

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double inputSampleL = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        const double inputSampleR = guardDenormal(static_cast<double>(*in2), ditherSeedR);
        const double outL = companded<expand>(inputSampleL, gain, dryWet);
        const double outR = companded<expand>(inputSampleR, gain, dryWet);
        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(outL, ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(outR, ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

template void gZiangSedyk::processSamples<float>(float**, float**, int32);
template void gZiangSedyk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(gZiangSedyk, "Utility", 475, true,
                      "gZiangSedyk is a Griasox-like encode/decode pair, but much more extreme.",
                      "2022-11-21", {"Latest"})
} // namespace gZiangSedyk
} // namespace taviromnivar
