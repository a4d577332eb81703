#include "NoaseikexZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::NoaseikexZiadriang
{
TAVIR_REGISTER_EFFECT(NoaseikexZiadriang, dithers::kDithersCategory, 165, true,
                      "NoaseikexZiadriang is a high-performance clarity and accuracy dither.", "2022-11-21",
                      {})

template <typename T> void NoaseikexZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double sL = dithers::noaseikexBias(sampleL * grid.scale);
            const double sR = dithers::noaseikexBias(sampleR * grid.scale);
            sampleL = grid.unscale(dithers::noaseikexRound(sL, ditherSeedL, lastFractionL, flip));
            sampleR = grid.unscale(dithers::noaseikexRound(sR, ditherSeedR, lastFractionR, flip));
            flip = !flip;
        },
        kUnditheredFrame);
}

template void NoaseikexZiadriang::processSamples<float>(float**, float**, int32);
template void NoaseikexZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::NoaseikexZiadriang
