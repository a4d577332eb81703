// The resonant lowpass with its cutoff and resonance moved per channel by an envelope
// follower: a peak detector with a linear release, averaged over blocks and read along
// a Bezier curve through the last three block values.
#pragma once

#include "ResonantLowpassCommon.h"

namespace taviromnivar::Glouzhialm
{
enum
{
    kAttack,
    kRelease,
    kBaseFrq,
    kMoveFrq,
    kBaseRes,
    kMoveRes,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Attack", "", 0.5f),  numberParam("Release", "", 0.5f), numberParam("BaseFrq", "", 1.0f),
    numberParam("MoveFrq", "", 0.5f), numberParam("BaseRes", "", 0.0f), numberParam("MoveRes", "", 0.5f),
    numberParam("Output", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

// One channel's envelope: the last three block values, the block's sum and position,
// and the peak detector.
struct EnvelopeCurve
{
    double newest = 0.0;
    double middle = 0.0;
    double oldest = 0.0;
    double sum = 0.0;
    double phase = 1.0;
    double envelope = 0.0;
};

class Glouzhialm : public EffectFrame<Glouzhialm, kParams>
{
public:
    static constexpr const char* effectName = "Glouzhialm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    EnvelopeCurve envL;
    EnvelopeCurve envR;
    equalisers::ResonantState filterL;
    equalisers::ResonantState filterR;
    equalisers::ResonantSettings settings;
};
} // namespace taviromnivar::Glouzhialm
