// Unpredictable, crackling distortion noise: per channel a half-sample estimate from the
// last three inputs and two leaky accumulators that feed differences back into the
// output, where a sample takes part only when its raw bit pattern shares a bit with a
// mask that Bunny selects; the accumulators are kicked at moments set by the fine bit
// structure of the signal. Most of the arithmetic is single precision.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::BlorvSaekreik
{
inline constexpr EffectParam kParams[] = {numberParam("Bunny", " ", 0.0f)};

// The mask of a Bunny setting: t = (1.255 - bunny)^5 × 1000 truncated, squared, in 32
// bits. Neighbouring settings can give very different masks.
uint32 bunnyMask(float bunny);

class BlorvSaekreik : public EffectFrame<BlorvSaekreik, kParams>
{
public:
    static constexpr const char* effectName = "BlorvSaekreik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBunny,
        kParamCount
    };

    // What one channel carries from sample to sample.
    struct Channel
    {
        float last3 = 0.0f;
        float last2 = 0.0f;
        float last1 = 0.0f;
        float accumA = 0.0f;
        float accumB = 0.0f;
        float prevDiff = 0.0f;
    };

    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::BlorvSaekreik
