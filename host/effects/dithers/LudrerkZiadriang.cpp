#include "LudrerkZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::LudrerkZiadriang
{
TAVIR_REGISTER_EFFECT(
    LudrerkZiadriang, dithers::kDithersCategory, 166, true,
    "LudrerkZiadriang is a high-performance dither that converts digital noise to \u2018groove noise\u2019.",
    "2022-11-21", {})

template <typename T> void LudrerkZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = dithers::grooveRound(sampleL * grid.scale, ditherSeedL, grooveL) / grid.divisor;
            sampleR = dithers::grooveRound(sampleR * grid.scale, ditherSeedR, grooveR) / grid.divisor;
        },
        kUnditheredSilencingFrame);
}

template void LudrerkZiadriang::processSamples<float>(float**, float**, int32);
template void LudrerkZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LudrerkZiadriang
