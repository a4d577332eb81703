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

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     left = left - filter.lowSum(left, statesL, flip);
                                     right = right - filter.lowSum(right, statesR, flip);
                                     stereobass::SlopedHighPass::clearIfNonFinite(statesL, left);
                                     stereobass::SlopedHighPass::clearIfNonFinite(statesR, right);
                                     flip = !flip;
                                 });
}

template void Piadroashyk::processSamples<float>(float**, float**, int32);
template void Piadroashyk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Piadroashyk
