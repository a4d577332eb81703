// One sharp resonant peak from a short FIR filter: "MSweep" sets its frequency, "MBoost"
// its strength and the kernel's length (1 to 64 taps), and in its upper range pulls the
// dry signal down. At higher rates the taps lie further apart and each takes the mean of
// its neighbouring samples. The kernel is rebuilt only when a control has changed.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::SvendBT2
{
using namespace equalisers;

enum
{
    kMSweep,
    kMBoost,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("MSweep", "", 0.5f),
    numberParam("MBoost", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kRingTop = 2001;
inline constexpr int32 kMostTaps = 64;
// The ring's positions 1 to 2001 held twice, position p at places p and p + 2001, read
// 2001 places up without a wrap: a position of 1 to 2001 in the second copy, one below 1
// (which stands for the position 2001 above it) in the first, and one above 2001 (never
// written) in the three places at the top, which hold 0.
inline constexpr int32 kRingRoom = 2 * kRingTop + 4;

// The tap spacing for a rate factor: its whole part, 1 to 4.
int32 tapSpacing(double scale);
// The number of taps for a boost: 1 to 64, whatever the control holds.
int32 tapCount(double boost);

class SvendBT2 : public EffectFrame<SvendBT2, kParams>
{
public:
    static constexpr const char* effectName = "SvendBT2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // The ring of both channels' input, side by side (see kRingRoom).
    StereoPair history[kRingRoom] = {};
    double kernel[66] = {};
    double lastSweep = -1.0;
    double lastBoost = -1.0;
    int32 historyPosition = 1;
};
} // namespace taviromnivar::SvendBT2
