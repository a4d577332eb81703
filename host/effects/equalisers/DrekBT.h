// A distortion with treble and bass controls: an input highpass and trim, two fixed
// lowpass sections with the bending clamp between them, a three-band tone stage whose
// low and high bands are boosted or cut and clamped on their own, two more fixed lowpass
// sections around a clamp, then the output gain and the dry/wet mix.
#pragma once

#include "EqualiserFrame.h"

#include "host/effects/shared/FilteredStageCommon.h"

namespace taviromnivar::DrekBT
{
using namespace equalisers;

enum
{
    kTrim,
    kHi,
    kLo,
    kGain,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Trim", "", 0.1f), numberParam("Hi", "", 0.5f),      numberParam("Lo", "", 0.5f),
    numberParam("Gain", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kCorner = 19160.0;
inline constexpr double kSectionQ[4] = {0.431684981684982, 1.1582298, 0.657027382751269, 1.076210852946577};

// The corner of the four sections as a fraction of the sample rate: 19160 Hz, held
// below half the rate where that lies above it (at 38320 Hz and below).
double sectionCorner(double sampleRate);

// The six one-pole memories of one channel.
struct ToneMemories
{
    double input = 0.0;
    double band = 0.0;
    double low = 0.0;
    double lowSmooth = 0.0;
    double high = 0.0;
    double high2 = 0.0;
};

class DrekBT : public EffectFrame<DrekBT, kParams>
{
public:
    static constexpr const char* effectName = "DrekBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    ToneMemories memories[2];
    BiquadStageDF1 biquad[4];
};
} // namespace taviromnivar::DrekBT
