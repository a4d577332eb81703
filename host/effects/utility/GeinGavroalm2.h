// Mid/side mastering for electronic music with an input gain and a two-band tone
// control in front of the chain.
#pragma once

#include "GeinGavroalmCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace GeinGavroalm2
{
enum
{
    kInput,
    kTreble,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),
    numberParam("Treble", "", 0.5f),
    numberParam("Bass", "", 0.5f),
};

// Entries of a low-pass biquad: corner as a fraction of the rate, Q, the five
// coefficients, then two state pairs per channel, one for each value of flip.
enum
{
    kCorner,
    kQ,
    kA0,
    kA1,
    kA2,
    kB1,
    kB2,
    kStateFlipL,
    kStateFlipR = kStateFlipL + 2,
    kStateFlopL = kStateFlipR + 2,
    kStateFlopR = kStateFlopL + 2,
    kBiquadSize = kStateFlopR + 2
};

class GeinGavroalm2 : public EffectFrame<GeinGavroalm2, kParams>
{
public:
    static constexpr const char* effectName = "GeinGavroalm2";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double biquadTreble[kBiquadSize] = {};
    double biquadBass[kBiquadSize] = {};
    GeinGavroalmCommon::Chain chain;
};
} // namespace GeinGavroalm2
} // namespace taviromnivar
