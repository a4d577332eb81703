// Three parallel resonant band-passes per channel, only their sum heard; each band's
// level is steered against the others' envelopes, the stronger turned down and the
// weaker up, and all of them drawn slowly towards 0.618.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Flosnoazhisk
{
inline constexpr EffectParam kParams[] = {numberParam("Narrow", "", 0.25f), numberParam("Medium", "", 0.5f),
                                          numberParam("Wide", "", 0.75f), numberParam("Resonan", "", 0.5f),
                                          numberParam("Dry/Wet", "", 1.0f)};

// One channel's band levels, band envelopes and steering rate.
struct BalanceChannel
{
    double gain[3] = {1.0, 1.0, 1.0};
    double env[3] = {};
    double balanceRate = 0.0001;
};

class Flosnoazhisk : public EffectFrame<Flosnoazhisk, kParams>
{
public:
    static constexpr const char* effectName = "Flosnoazhisk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kNarrow,
        kMedium,
        kWide,
        kResonan,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    void carryBandLevel(int band, const BiquadCoefficients& before, const BiquadCoefficients& after,
                        double mBefore, double m);

    creative::BiquadStage stage[3];
    BalanceChannel channelL;
    BalanceChannel channelR;
};
} // namespace taviromnivar::Flosnoazhisk
