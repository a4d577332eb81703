#include "gZiangGezourv.h"

#include "host/TavirRegistry.h"

#include <type_traits>

namespace taviromnivar
{
namespace gZiangGezourv
{
namespace
{
// Keeps a sample off exact zero with a tiny residue, unless the residue would be all
// that is left of it.
double withResidue(double input, double r)
{
    double x = input + r;
    if (x < 1.2e-38 && -x < 1.2e-38) x -= r;
    return x;
}
} // namespace

template <typename T> void gZiangGezourv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace gZiangCommon;
    const double gain = param[kGain];
    const double dryWet = param[kDryWet];
    ResidueCounters& counters = residueCounters();
    std::atomic<int32>& counterL = std::is_same_v<T, float> ? counters.floatL : counters.doubleL;
    std::atomic<int32>& counterR = std::is_same_v<T, float> ? counters.floatR : counters.doubleR;

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    // The residues of a run of frames are drawn at once: one atomic step per counter for
    // the run instead of one per sample.
    constexpr int32 kRun = 64;
    double residuesL[kRun];
    double residuesR[kRun];
    for (int32 start = 0; start < sampleFrames; start += kRun)
    {
        const int32 count = sampleFrames - start < kRun ? sampleFrames - start : kRun;
        drawResidues(counterL, residuesL, count);
        drawResidues(counterR, residuesR, count);
        for (int32 i = 0; i < count; ++i)
        {
            const double inputSampleL = withResidue(static_cast<double>(*in1), residuesL[i]);
            const double inputSampleR = withResidue(static_cast<double>(*in2), residuesR[i]);
            const double outL = companded<compress>(inputSampleL, gain, dryWet);
            const double outR = companded<compress>(inputSampleR, gain, dryWet);
            advanceSeeds(ditherSeedL, ditherSeedR);
            *out1 = static_cast<T>(finishSample<T>(outL, ditherSeedL));
            *out2 = static_cast<T>(finishSample<T>(outR, ditherSeedR));
            ++in1;
            ++in2;
            ++out1;
            ++out2;
        }
    }
}

template void gZiangGezourv::processSamples<float>(float**, float**, int32);
template void gZiangGezourv::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(gZiangGezourv, "Utility", 474, true,
                      "gZiangGezourv is a Griasox-like encode/decode pair, but much more extreme.",
                      "2022-11-21", {"Latest"})
} // namespace gZiangGezourv
} // namespace taviromnivar
