// Deep noiseless rounding to 16 bits by the curvature of the signal, with its error fed back.
#pragma once

#include "CurvatureRounding.h"

namespace taviromnivar::ZiadriangBondZheifliat
{
inline constexpr double kSteps = 32768.0;
inline constexpr double kClip = 32760.0;

class ZiadriangBondZheifliat : public EffectFrame<ZiadriangBondZheifliat, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "ZiadriangBondZheifliat";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        dithers::processBond(inputs, outputs, sampleFrames, channelL, channelR, kSteps, kClip,
                             dithers::kStep16);
    }

protected:
    dithers::CurvatureChannel channelL;
    dithers::CurvatureChannel channelR;
};
} // namespace taviromnivar::ZiadriangBondZheifliat
