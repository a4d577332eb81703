// A stereo four-tap echo without feedback: taps at exactly a quarter, half, three
// quarters and all of the Time setting, each with its own level, normalised together
// with the dry signal so that raising a tap lowers everything else.
#pragma once

#include "AmbienceFrame.h"

#include "host/StereoPair.h"

namespace taviromnivar::DugiakVoun
{
enum
{
    kTime,
    kTap1,
    kTap2,
    kTap3,
    kTap4,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Time", "", 1.0f),  numberParam("Tap 1", "", 1.0f), numberParam("Tap 2", "", 0.0f),
    numberParam("Tap 3", "", 0.0f), numberParam("Tap 4", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int kTaps = 4;

class DugiakVoun : public EffectFrame<DugiakVoun, kParams>
{
public:
    static constexpr const char* effectName = "DugiakVoun";
    static constexpr int32 kRingTop = 32701;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    StereoPair buffer[65535] = {};
    int32 writeIndex = 0;
};
} // namespace taviromnivar::DugiakVoun
