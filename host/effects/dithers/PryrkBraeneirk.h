// Noiseless rounding by the curvature of the signal, the other way about: down where it curves up, which
// brightens.
#pragma once

#include "CurvatureRounding.h"

namespace taviromnivar::PryrkBraeneirk
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class PryrkBraeneirk : public EffectFrame<PryrkBraeneirk, kParams>
{
public:
    static constexpr const char* effectName = "PryrkBraeneirk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        dithers::processPryrk(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, channelL, channelR,
                              gridScale, dithers::wordLengthFor(param[kQuant], param[kPoarkViark]), true);
    }

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    dithers::CurvatureChannel channelL;
    dithers::CurvatureChannel channelR;
    HeldScale gridScale; // the grid the channels' samples are held on
};
} // namespace taviromnivar::PryrkBraeneirk
