// A three-band equaliser between a six-stage one-pole highpass and a seven-pole
// lowpass, with an output gain.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::BT
{
// These values index param and must follow the order of the kParams entries; the static_assert
// below compares only the counts, so two swapped entries would still compile.
enum
{
    kTreble,
    kMid,
    kBass,
    kLowpass,
    kTrebFrq,
    kBassFrq,
    kHipass,
    kOutGain,
    kParamCount
};

// For the frequencies and the output gain, processSamples calls the same Shown functions as these
// entries, so changing one here alone would make the display disagree with the sound.
inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("Mid", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("Bass", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("Lowpass", "Khz", 1.0f, equalisers::khzShown, equalisers::khzTyped),
    numberParam("TrebFrq", "Khz", 0.4f, equalisers::khzShown, equalisers::khzTyped),
    numberParam("BassFrq", "hz", 0.4f, equalisers::hzShown, equalisers::hzTyped),
    numberParam("Hipass", "hz", 0.0f, equalisers::hzShown, equalisers::hzTyped),
    numberParam("OutGain", "dB", 0.5f, equalisers::outDbShown, equalisers::outDbTyped),
};
static_assert(std::size(kParams) == kParamCount);

class BT : public EffectFrame<BT, kParams>
{
public:
    static constexpr const char* effectName = "BT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
    equalisers::ThreeBandChannel bandsL;
    equalisers::ThreeBandChannel bandsR;
    // Second index: the slot k of the current frame, so each memory advances on every other frame;
    // the tail below advances on each frame the lowpass runs.
    double lowpassL[5][2] = {};
    double lowpassTailL = 0.0;
    double lowpassR[5][2] = {};
    double lowpassTailR = 0.0;
    double hipassL[4][2] = {};
    // Two stages in series, not alternating slots: both advance on each frame the highpass runs.
    double hipassTailL[2] = {};
    double hipassR[4][2] = {};
    double hipassTailR[2] = {};
    bool alternate = false;
    int32 eqPhase = 0;
};
} // namespace taviromnivar::BT
