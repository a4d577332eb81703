// A supply that sags under load: a windowed mean of each channel's rectified input moves
// the signal from a soft sine saturation (light load) through a clean pass to a starved
// expanding law (heavy load), and lowers the level when the load runs past its range.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::DwoagluzzGrozz
{
inline constexpr EffectParam kParams[] = {numberParam("Depth", " ", 0.0f), numberParam("Speed", " ", 0.3f)};

inline constexpr int32 kRingTop = 4000;
inline constexpr int32 kLongestWindow = 3901;

class DwoagluzzGrozz : public EffectFrame<DwoagluzzGrozz, kParams>
{
public:
    static constexpr const char* effectName = "DwoagluzzGrozz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDepth,
        kSpeed,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Both channels' rings side by side, the left in the low lane.
    StereoPair sagRing[9000] = {};
    double sagLevelL = 0.0;
    double sagLevelR = 0.0;
    int32 sagPosition = 0;
};
} // namespace taviromnivar::DwoagluzzGrozz
