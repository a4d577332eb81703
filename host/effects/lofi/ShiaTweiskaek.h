// A three-band resolution crusher: high, mid and low bands, each a band-pass, a
// power-of-two quantiser and a second, narrower band-pass, summed and blended with the
// dry signal. Each band has a centre frequency, a level that also sets its resonance,
// and a crush control whose two halves floor in slightly different ways (its centre
// leaves the band unquantised).
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::ShiaTweiskaek
{
inline constexpr EffectParam kParams[] = {
    numberParam("Hi Freq", "High", 0.5f), numberParam("High", "", 0.0f), numberParam("HiCrush", "", 0.5f),
    numberParam("MidFreq", "Mid", 0.5f),  numberParam("Mid", "", 0.0f),  numberParam("MdCrush", "", 0.5f),
    numberParam("Lo Freq", "Low", 0.5f),  numberParam("Low", "", 0.0f),  numberParam("LoCrush", "", 0.5f),
    numberParam("Dry/Wet", "Wet", 1.0f)};

class ShiaTweiskaek : public EffectFrame<ShiaTweiskaek, kParams>
{
public:
    static constexpr const char* effectName = "ShiaTweiskaek";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHiFreq,
        kHigh,
        kHiCrush,
        kMidFreq,
        kMid,
        kMdCrush,
        kLoFreq,
        kLow,
        kLoCrush,
        kDryWet,
        kParamCount
    };

    // One band: the two band-pass records (frequency, Q, a0, a1 = 0, a2 = -a0, b1, b2),
    // their states per channel, and the block's level and crush amount (-1..1).
    struct Band
    {
        double pre[7] = {};
        double post[7] = {};
        double preL[2] = {};
        double preR[2] = {};
        double postL[2] = {};
        double postR[2] = {};
        double level = 0.0;
        double crush = 0.0;
        lofi::PowerGrid grid{0.0};
    };

    Band highBand;
    Band midBand;
    Band lowBand;
};
} // namespace taviromnivar::ShiaTweiskaek
