// Harmonics of chosen orders by waveshaping: the Chebyshev polynomials of orders 2 to 10
// (the even ones without their constant terms, so silence stays silent), each scaled by
// its own signed control, summed and added to the dry sample.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Fopeix2
{
constexpr EffectParam harmonicParam(const char* name)
{
    return numberParam(name, "", 0.5f, creative::bipolarDisplay, creative::bipolarFromText);
}

inline constexpr EffectParam kParams[] = {
    harmonicParam("Second"), harmonicParam("Third"),   harmonicParam("Fourth"), harmonicParam("Fifth"),
    harmonicParam("Sixth"),  harmonicParam("Seventh"), harmonicParam("Eighth"), harmonicParam("Ninth"),
    harmonicParam("Tenth"),  harmonicParam("Inv/Wet")};

class Fopeix2 : public EffectFrame<Fopeix2, kParams>
{
public:
    static constexpr const char* effectName = "Fopeix2";

    // Every index, in range or not, is labelled with the empty text.
    void getParameterLabel(int32 index, char* text) override;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSecond,
        kThird,
        kFourth,
        kFifth,
        kSixth,
        kSeventh,
        kEighth,
        kNinth,
        kTenth,
        kInvWet
    };
};
} // namespace taviromnivar::Fopeix2
