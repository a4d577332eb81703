#include "Zhazheigloarv.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhazheigloarv
{
TAVIR_REGISTER_EFFECT(Zhazheigloarv, stereobass::kBassCategory, 44, false,
                      "Zhazheigloarv highpasses the side channel.", "2025-02-16", {"Latest", "Recommended"})

template <typename T> void Zhazheigloarv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::SlopedHighPass filter;
    filter.startBlock(param[kCutoff], param[kSlope], sampleRate);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double mid = left + right;
                                     const double side = left - right;
                                     const double sideOut = side - filter.lowSum(side, sideStates, flip);
                                     stereobass::SlopedHighPass::clearIfNonFinite(sideStates, sideOut);
                                     flip = !flip;
                                     left = (sideOut + mid) * 0.5;
                                     right = (mid - sideOut) * 0.5;
                                 });
}

template void Zhazheigloarv::processSamples<float>(float**, float**, int32);
template void Zhazheigloarv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhazheigloarv
