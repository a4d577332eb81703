// Noiseless rounding by the curvature of the signal: down where it curves down.
#pragma once

#include "CurvatureRounding.h"

namespace taviromnivar::PryrkGiasnyn
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class PryrkGiasnyn : public EffectFrame<PryrkGiasnyn, kParams>
{
public:
    static constexpr const char* effectName = "PryrkGiasnyn";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        dithers::processPryrk(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, channelL, channelR,
                              gridScale, dithers::wordLengthFor(param[kQuant], param[kPoarkViark]), false);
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
} // namespace taviromnivar::PryrkGiasnyn
