// Fattens and dirties up beats: each channel multiplies the input by a random gain and
// integrates it into one of three accumulators taken in turn, each held in check by a
// cubic leak; their sum, freed of DC and sub-sonic drift by a 26-stage high-pass, is
// saturated by a sine clipper and mixed with the dry signal by Wreck.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::Koaplougu
{
inline constexpr EffectParam kParams[] = {numberParam("Wreck", "", 0.0f)};

class Koaplougu : public EffectFrame<Koaplougu, kParams>
{
public:
    static constexpr const char* effectName = "Koaplougu";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kWreck,
        kParamCount
    };

    static constexpr int kHighpassStages = 26;

    // One channel: the three accumulators and the states of the high-pass stages.
    struct Channel
    {
        double accum[3] = {};
        double hipass[kHighpassStages] = {};
    };

    // Which accumulator takes the sample, 1 to 3.
    int32 accumSlot = 1;
    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::Koaplougu
