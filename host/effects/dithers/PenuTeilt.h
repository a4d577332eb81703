// A metallic, hi-hat-like pulse pattern whose level follows the input: the pattern comes
// from a chain of squares and remainders of a step counter, the input's magnitude
// scales it.
#pragma once

#include "NoiseCommon.h"

namespace taviromnivar::PenuTeilt
{
inline constexpr const char* kHiHatWords[] = {"Syn Hat", "Electro", "Dense", "606 St", "808 St", "909 St"};

inline constexpr EffectParam kParams[] = {
    modeParam("HiHat", 0.0f, kHiHatWords), numberParam("Trim", "", 0.5f),    numberParam("Bright", "", 1.0f),
    numberParam("Output", "", 0.1f),       numberParam("Dry/Wet", "", 1.0f),
};

class PenuTeilt : public EffectFrame<PenuTeilt, kParams>
{
public:
    static constexpr const char* effectName = "PenuTeilt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHiHat,
        kTrim,
        kBright,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double lastOutL = 0.0;
    double lastOutR = 0.0;
    double heldL = 0.0;
    double heldR = 0.0;
    int32 position = 3746926;
    int32 lastStep = 0;
    bool tick = true;
};
} // namespace taviromnivar::PenuTeilt
