// A bank of eight resonances as one short FIR filter per channel: each "Reso" control
// sets the frequency and the strength of one resonance, the eight are summed into a
// 59-tap kernel, and "Dry/Wet" blends the filtered signal with the input. Every block
// refreshes two taps, so a change sweeps through the kernel over 30 blocks.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::SvendBT
{
using namespace equalisers;

enum
{
    kReso1,
    kReso2,
    kReso3,
    kReso4,
    kReso5,
    kReso6,
    kReso7,
    kReso8,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Reso 1", "", 0.0f), numberParam("Reso 2", "", 0.0f), numberParam("Reso 3", "", 0.0f),
    numberParam("Reso 4", "", 0.0f), numberParam("Reso 5", "", 0.0f), numberParam("Reso 6", "", 0.0f),
    numberParam("Reso 7", "", 0.0f), numberParam("Reso 8", "", 0.0f), numberParam("Dry/Wet", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kTaps = 59;

// The frequency (radians per sample) and strength of each resonance in one block.
struct Resonances
{
    double w[8] = {};
    double amp[8] = {};
};

// Tap t (1..59) of the kernel the resonances make.
double kernelTap(int32 t, const Resonances& r);

class SvendBT : public EffectFrame<SvendBT, kParams>
{
public:
    static constexpr const char* effectName = "SvendBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // Entry 0 the newest input; the kernel's entry 0 is never used.
    double historyL[61] = {};
    double kernelL[61] = {};
    double historyR[61] = {};
    double kernelR[61] = {};
    int32 kernelPosition = 0;

private:
    void refreshTap(const Resonances& r);
};
} // namespace taviromnivar::SvendBT
