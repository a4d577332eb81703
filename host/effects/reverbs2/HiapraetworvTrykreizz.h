// A flexible reverb whose decay can follow the signal level: each channel is
// pre-delayed, cross-fed with the other channel's reverb, diffused by a mid/side pair of
// all-passes and a stage of its own, and fed into thirteen recirculating lines with
// three taps each, whose blend a triangle modulator of its own sweeps. The sum passes a
// bass cut, a level-dependent gain and a cascade of one-pole low-passes. A control picks
// the rate that every length and both filters are tuned for.
#pragma once

#include "Reverbs2Common.h"
#include <array>

namespace taviromnivar::HiapraetworvTrykreizz
{
inline constexpr int kRateCount = 7;
inline constexpr const char* kRateTexts[kRateCount] = {"16K", "32K", "44.1K", "48K", "64K", "88.2K", "96K"};
inline constexpr double kRateRatios[kRateCount] = {0.36281179138321995, 0.7256235827664399, 1.0,
                                                   1.0884353741496597,  1.4512471655328798, 2.0,
                                                   2.1768707482993195};

// The "SmpRate" step; outside 0..6 it names no rate.
inline int32 rateIndexOf(float value)
{
    return truncateToInt(static_cast<double>(value) * 6.999);
}

inline void rateDisplay(float value, char* text)
{
    const int32 index = rateIndexOf(value);
    if (index >= 0 && index < kRateCount) copyText(text, kRateTexts[index], 32);
}

// "Nonlin" is shown and typed from −1 to 1.
inline double nonlinShown(double value)
{
    return value * 2.0 - 1.0;
}
inline double nonlinFromText(double number)
{
    return (number + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {
    customParam("SmpRate", "", 0.3f, &rateDisplay),
    numberParam("Livenes", "", 0.5f),
    numberParam("Treble", "", 0.5f),
    numberParam("Bass", "", 0.5f),
    numberParam("Nonlin", "", 0.5f, &nonlinShown, &nonlinFromText),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kTanks = 26;
// Base lengths of tank lines 1 to 26; odd ones are the left channel's.
inline constexpr int32 kTankBases[kTanks] = {7573, 7307, 7177, 6907, 6779, 6521, 5981, 5563, 5297,
                                             4903, 4759, 4489, 4391, 4229, 4153, 3989, 3659, 3407,
                                             3251, 2999, 2917, 2749, 2503, 2423, 2146, 2088};

inline constexpr auto kTankOffsets = []
{
    std::array<int32, kTanks + 1> offsets{};
    for (int k = 0; k < kTanks; ++k) offsets[k + 1] = offsets[k] + kTankBases[k] + 2;
    return offsets;
}();
constexpr int32 tankOffsetOf(int tank)
{
    return kTankOffsets[tank];
}

// A stage with one position that steps down and the length it wraps at.
struct Stage
{
    int32 pos = 1;
    int32 length = 0;
    int32 base = 0;
};

struct Tank
{
    double modPhase = 0.0;
    double modRate = 0.0;
    int32 pos1 = 1;
    int32 pos2 = 2;
    int32 pos3 = 3;
    int32 length = 0;
    int32 base = 0;
};

class HiapraetworvTrykreizz : public EffectFrame<HiapraetworvTrykreizz, kParams>
{
public:
    static constexpr const char* effectName = "HiapraetworvTrykreizz";

    HiapraetworvTrykreizz();

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSmpRate,
        kLivenes,
        kTreble,
        kBass,
        kNonlin,
        kDryWet,
        kParamCount
    };

    double crossFeedL = 0.0;
    double crossFeedR = 0.0;
    double bassLowL = 0.0;
    double bassLowR = 0.0;
    double midLine[2348] = {};
    double sideLine[1334] = {};
    double leftLine[5924] = {};
    double rightLine[5926] = {};
    double preDelayR[7575] = {};
    double preDelayL[7575] = {};
    double tankLine[tankOffsetOf(kTanks)] = {};
    Tank tanks[kTanks];
    Stage mid{1, 2346, 2346};
    Stage side{1, 1332, 1332};
    Stage left{1, 5922, 5922};
    Stage right{1, 5924, 5924};
    Stage preDelay{1, 7573, 7573};
    double trebleStateL[11] = {};
    double trebleStateR[11] = {};
    bool evenFrame = true;
    // Gathered over one block, read and cleared by the next block's set-up.
    double activity = 0.0;
};
} // namespace taviromnivar::HiapraetworvTrykreizz
