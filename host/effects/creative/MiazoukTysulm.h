// A raw pitch shifter: each channel writes integer sample words into a ring and reads
// them back faster or slower; whenever the read position would leave the ring it jumps
// to the recorded zero crossing of the input that best matches the latest output.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::MiazoukTysulm
{
inline constexpr double kNoteFactor = 24.999;

void noteDisplay(float value, char* text);
double noteFromText(double number);
double trimDisplay(double v);
double trimFromText(double x);

constexpr EffectParam noteParam()
{
    EffectParam p = customParam("Note", "semi", 0.5f, noteDisplay);
    p.typeable = true;
    p.fromText = noteFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {
    noteParam(), numberParam("Trim", "", 0.5f, trimDisplay, trimFromText), numberParam("Tighten", "", 0.5f),
    numberParam("Feedbck", "", 0.0f), numberParam("Dry/Wet", "", 0.5f)};

inline constexpr int32 kWordScale = 8388352;
inline constexpr int32 kLargestWidth = 65536;
inline constexpr int32 kCrossSlots = 258;

// One channel: its ring of words, the recorded crossings and the read side.
struct ShifterChannel
{
    int32 ring[131076] = {};
    int32 crossPos[kCrossSlots] = {};
    int32 crossNow[kCrossSlots] = {};
    int32 crossPrev[kCrossSlots] = {};
    int32 crossPrev2[kCrossSlots] = {};
    int32 outWord = 0;
    int32 outHist1 = 0;
    int32 outHist2 = 0;
    int32 outHist3 = 0;
    int32 sinceOutputCross = 0;
    int32 crossSlot = 0;
    int32 crossTotal = 0;
    double readDelay = 0.0;
    bool spliceJustMade = false;
    double hfLastIn = 0.0;
    double hfSumA = 0.0;
    double hfSumB = 0.0;
};

class MiazoukTysulm : public EffectFrame<MiazoukTysulm, kParams>
{
public:
    static constexpr const char* effectName = "MiazoukTysulm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kNote,
        kTrim,
        kTighten,
        kFeedbck,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    ShifterChannel channelL;
    ShifterChannel channelR;
    int32 writeIndex = 0;
    int32 trackedWidth = 16386;
    bool hfPhase = false;
};
} // namespace taviromnivar::MiazoukTysulm
