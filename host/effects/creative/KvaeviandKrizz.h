// Second harmonic chased by feedback: each channel adds 2 x^2 times a bounded state that
// slowly gathers the odd-order residue of its own output, so a positive setting grows the
// signal's asymmetry and a negative one cancels it.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::KvaeviandKrizz
{
inline constexpr EffectParam kParams[] = {
    numberParam("KvaeKrz", "", 0.5f, creative::bipolarDisplay, creative::bipolarFromText),
    numberParam("Dry/Wet", "", 1.0f)};

class KvaeviandKrizz : public EffectFrame<KvaeviandKrizz, kParams>
{
public:
    static constexpr const char* effectName = "KvaeviandKrizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kKvaeKrz,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double harmonicStateL = 0.0;
    double harmonicStateR = 0.0;
};
} // namespace taviromnivar::KvaeviandKrizz
