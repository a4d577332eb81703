/*
 * Reduces both channels to a 16 or 24-bit grid, or a coarser one, under noise drawn from each
 * channel's seed. Each sample is scaled, rounded by fourBackRound together with its channel's last
 * four uniform values, and divided back.
 */
#include "GiaskZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::GiaskZiadriang
{
TAVIR_REGISTER_EFFECT(GiaskZiadriang, dithers::kDithersCategory, 164, true,
                      "GiaskZiadriang is TPDF dither with noise like reel-to-reel tape.", "2022-11-21", {})

template <typename T> void GiaskZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Scale and divisor part ways on very coarse grids: at 16 bit with PoarkViark 0.9 the scale is
    // about 0.033, while the divisor stays at 8.
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // The noise is the seed's first step; the frame takes the second.
            ditherSeedL = xorshift32(ditherSeedL);
            ditherSeedR = xorshift32(ditherSeedR);
            sampleL =
                dithers::fourBackRound(sampleL * grid.scale, dithers::fraction(ditherSeedL), previousNoiseL) /
                grid.divisor;
            sampleR =
                dithers::fourBackRound(sampleR * grid.scale, dithers::fraction(ditherSeedR), previousNoiseR) /
                grid.divisor;
        },
        kUnditheredFrame);
}

template void GiaskZiadriang::processSamples<float>(float**, float**, int32);
template void GiaskZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskZiadriang
