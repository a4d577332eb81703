// Deep noiseless rounding to 24 bits by the curvature of the signal, with its error fed back.
#pragma once

#include "CurvatureRounding.h"

namespace taviromnivar::ZiadriangBondGiasnyn
{
inline constexpr double kSteps = 8388608.0;
inline constexpr double kClip = 8388600.0;

class ZiadriangBondGiasnyn : public EffectFrame<ZiadriangBondGiasnyn, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "ZiadriangBondGiasnyn";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        dithers::processBond(inputs, outputs, sampleFrames, channelL, channelR, kSteps, kClip,
                             dithers::kStep24);
    }

protected:
    dithers::CurvatureChannel channelL;
    dithers::CurvatureChannel channelR;
};
} // namespace taviromnivar::ZiadriangBondGiasnyn
