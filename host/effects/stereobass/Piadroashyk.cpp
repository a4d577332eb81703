#include "Piadroashyk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Piadroashyk
{
TAVIR_REGISTER_EFFECT(Piadroashyk, stereobass::kBassCategory, 45, true,
                      "Piadroashyk is a mastering highpass to set by ear only.", "2022-11-21", {"Latest"})

template <typename T> void Piadroashyk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::SlopedHighPass filter;
    filter.startBlock(param[kCutoff], param[kSlope], sampleRate);

    // Both channels side by side, one lane each, the states held in pairs across the block.
    stereobass::SlopedHighPassPair states = stereobass::SlopedHighPassPair::load(statesL, statesR);
    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const StereoPair x = pairOf(left, right);
                                     const StereoPair out = x - states.lowSum(filter, x, flip);
                                     left = out[0];
                                     right = out[1];
                                     states.clearIfNonFinite(left, right);
                                     flip = !flip;
                                 });
    states.store(statesL, statesR);
}

template void Piadroashyk::processSamples<float>(float**, float**, int32);
template void Piadroashyk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Piadroashyk
