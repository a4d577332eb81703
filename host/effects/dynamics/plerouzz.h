// The plainest threshold-free compressor: one gain for both channels, nudged by a sine
// of the level it produced, starting at unity and never above it.
#pragma once

#include "ThresholdFreeCommon.h"

namespace taviromnivar::plerouzz
{
class plerouzz : public EffectFrame<plerouzz, dynamics::kNoParams>
{
public:
    static constexpr const char* effectName = "plerouzz";
    static constexpr double kCeiling = 1.0;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double curveGain = kCeiling;
};
} // namespace taviromnivar::plerouzz
