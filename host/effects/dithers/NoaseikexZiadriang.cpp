#include "NoaseikexZiadriang.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::NoaseikexZiadriang
{
TAVIR_REGISTER_EFFECT(NoaseikexZiadriang, dithers::kDithersCategory, 165, true,
                      "NoaseikexZiadriang is a high-performance clarity and accuracy dither.", "2022-11-21",
                      {})

template <typename T> void NoaseikexZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    // Both channels side by side, one lane each, their last fractions in a pair for the
    // block.
    StereoPair lastFraction = pairOf(lastFractionL, lastFractionR);
    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    const StereoPair s = dithers::noaseikexBias(pairOf(sampleL, sampleR) * grid.scale);
                    const StereoPair q =
                        dithers::noaseikexRound(s, ditherSeedL, ditherSeedR, lastFraction, flip);
                    sampleL = grid.unscale(q[0]);
                    sampleR = grid.unscale(q[1]);
                    flip = !flip;
                },
                kUnditheredFrame);
        });
    lastFractionL = lastFraction[0];
    lastFractionR = lastFraction[1];
}

template void NoaseikexZiadriang::processSamples<float>(float**, float**, int32);
template void NoaseikexZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::NoaseikexZiadriang
