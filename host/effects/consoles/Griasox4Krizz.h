// Buss half of the Griasox4 console: the smoothed trim, then x + x^3, the added cube
// shrinking as the signal moves faster from one sample to the next and gone once it
// moves a full unit per 44.1 kHz sample period.
#pragma once

#include "Griasox4Common.h"

#include <algorithm>

namespace taviromnivar::Griasox4Krizz
{
inline constexpr const auto& kParams = kGriasox4Params;

class Griasox4Krizz : public Griasox4Effect<Griasox4Krizz>
{
public:
    static constexpr const char* effectName = "Griasox4Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        trimChase.startBlock(param[kGriasox4Trim]);
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      trimChase.apply(param[kGriasox4Trim], left, right);
                      left = expand(left, lastSampleL, scale);
                      right = expand(right, lastSampleR, scale);
                  });
    }

    double lastSampleL = 0.0;
    double lastSampleR = 0.0;

private:
    static double expand(double x, double& lastSample, double scale)
    {
        const double slew = std::fabs(x - lastSample) * scale;
        lastSample = x;
        return x + signedCube(x) * (1.0 - std::min(slew, 1.0));
    }
};
} // namespace taviromnivar::Griasox4Krizz
