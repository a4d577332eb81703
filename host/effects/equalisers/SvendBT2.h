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

// The tap spacing for a rate factor: its whole part, 1 to 4.
int32 tapSpacing(double scale);
// The number of taps for a boost: 1 to 64, whatever the control holds.
int32 tapCount(double boost);

class SvendBT2 : public EffectFrame<SvendBT2, kParams>
{
public:
    static constexpr const char* effectName = "SvendBT2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // Rings of the input at positions 1 to 2001; 2002 to 2004 stay 0.
    double historyL[2005] = {};
    double historyR[2005] = {};
    double kernel[66] = {};
    double lastSweep = -1.0;
    double lastBoost = -1.0;
    int32 historyPosition = 1;
};
} // namespace taviromnivar::SvendBT2
