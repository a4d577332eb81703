// Channel half of the Griasox4 console: the smoothed trim, then x - x^3.
#pragma once

#include "Griasox4Common.h"

namespace taviromnivar::Griasox4Kvoashaeng
{
inline constexpr const auto& kParams = kGriasox4Params;

class Griasox4Kvoashaeng : public Griasox4Effect<Griasox4Kvoashaeng>
{
public:
    static constexpr const char* effectName = "Griasox4Kvoashaeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        trimChase.startBlock(param[kGriasox4Trim]);
        runFrames(inputs, outputs, sampleFrames,
                  [this](double& left, double& right, int32)
                  {
                      // Left and right go through one trimChase in the same call, so they share
                      // its smoothing state.
                      trimChase.apply(param[kGriasox4Trim], left, right);
                      // The curve peaks near 0.385 at an input of 0.577, then falls: 1 gives 0 and
                      // 1.2 gives -0.528, the sign reversed.
                      left = left - signedCube(left);
                      right = right - signedCube(right);
                  });
    }
};
} // namespace taviromnivar::Griasox4Kvoashaeng
