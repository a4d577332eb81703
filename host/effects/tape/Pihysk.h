// Splits each channel into a slow part that follows the signal by cautious steps, a
// middle part (the mean of the last three differences) and the sharp remainder, and
// lets the three be weighted again from 0 to 2; 1 for all three gives the input back.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::Pihysk
{
inline double timesTwo(double value)
{
    return value * 2.0;
}
inline double halved(double number)
{
    return number * 0.5;
}

inline constexpr EffectParam kParams[] = {numberParam("Breathy", "", 0.5f, timesTwo, halved),
                                          numberParam("Pihysk", "", 0.5f, timesTwo, halved),
                                          numberParam("Body", "", 0.5f, timesTwo, halved),
                                          numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f)};

class Pihysk : public EffectFrame<Pihysk, kParams>
{
public:
    static constexpr const char* effectName = "Pihysk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBreathy,
        kPihysk,
        kBody,
        kOutput,
        kDryWet,
        kParamCount
    };

    // One channel: the slow part and the last six differences from it, newest first.
    struct Channel
    {
        double track = 0.0;
        double diff[6] = {};
    };

    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::Pihysk
