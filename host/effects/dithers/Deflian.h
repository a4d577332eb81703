// A low, rumbling noise that follows the loudness of the input: a random walk, re-aimed
// toward zero at intervals drawn from a chain of squares and remainders, turned into a
// slow tone by two alternating smoothers whose speed follows the input's envelope, its
// slowest part taken away, a hundredth of it mixed in and the mix smeared by a box filter.
#pragma once

#include "NoiseCommon.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::Deflian
{
inline constexpr EffectParam kParams[] = {
    numberParam("HighCut", "", 0.5f), numberParam("LowCut", "", 0.5f), numberParam("LShape", "", 0.5f),
    numberParam("Decay", "", 1.0f),   numberParam("Distnc", "", 0.0f), numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kDistanceTaps = 10;

class Deflian : public EffectFrame<Deflian, kParams>
{
public:
    static constexpr const char* effectName = "Deflian";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHighCut,
        kLowCut,
        kLShape,
        kDecay,
        kDistnc,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double noise = 0.0;
        double smoothEven = 0.0;
        double smoothOdd = 0.0;
        double lowpassEven = 0.0;
        double lowpassOdd = 0.0;
        double envelope = 0.0;
        bool direction = false;
        double distance[11] = {};
        StillRun still;          // the frames in a row of silent input
        double letGoShare = 0.0; // the share of the stalled smoothers' let-go at this frame
    };

    Channel left;
    Channel right;
    int32 position = 99999999;
    int32 countdown = 0;
    bool alternate = false;
    double distanceCoefficients[11] = {};
};
} // namespace taviromnivar::Deflian
