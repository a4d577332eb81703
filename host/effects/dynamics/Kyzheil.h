// A buss compressor with no threshold point: one gain for both channels, nudged by a
// sine of the level it produced, starting (and topping out) at double gain.
#pragma once

#include "ThresholdFreeCommon.h"

namespace taviromnivar::Kyzheil
{
class Kyzheil : public EffectFrame<Kyzheil, dynamics::kNoParams>
{
public:
    static constexpr const char* effectName = "Kyzheil";
    static constexpr double kCeiling = 2.0;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double curveGain = kCeiling;
};
} // namespace taviromnivar::Kyzheil
