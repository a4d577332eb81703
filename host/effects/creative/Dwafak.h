// A saturating tremolo: a rectified sine sweep chooses, sample by sample, between a law
// that fattens the wave and one that thins it, and how strongly each is blended in, so
// the level pulses with a saturated colour.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Dwafak
{
inline constexpr EffectParam kParams[] = {numberParam("Speed", " ", 0.5f), numberParam("Depth", " ", 1.0f)};

class Dwafak : public EffectFrame<Dwafak, kParams>
{
public:
    static constexpr const char* effectName = "Dwafak";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSpeed,
        kDepth,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sweep = 1.5707963267948966;
    double speedTarget = 0.0;
    double depthTarget = 0.0;
    double speedChase = 1.0;
    double depthChase = 0.0;
    double lastSpeedTarget = 1000.0;
    double lastDepthTarget = 1000.0;
};
} // namespace taviromnivar::Dwafak
