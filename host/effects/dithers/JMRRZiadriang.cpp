/*
 * Puts each sample on the chosen grid's scale, has tpdfRound round it with the channel's own seed,
 * and divides the result back. The class keeps no state beyond its frame's.
 */
#include "JMRRZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::JMRRZiadriang
{
TAVIR_REGISTER_EFFECT(JMRRZiadriang, dithers::kDithersCategory, 160, true,
                      "JMRRZiadriang is TPDF dither. With 16/24 bit output and a PoarkViark control.",
                      "2022-11-21", {"Basic", "Recommended"})

template <typename T> void JMRRZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Read once per block, so the grid holds throughout it; Quant at 0.5 gives 0.9995, truncated
    // to 0, hence still 16 bit.
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = dithers::tpdfRound(sampleL * grid.scale, ditherSeedL) / grid.divisor;
            sampleR = dithers::tpdfRound(sampleR * grid.scale, ditherSeedR) / grid.divisor;
        },
        kGuardOnlyFrame);
}

template void JMRRZiadriang::processSamples<float>(float**, float**, int32);
template void JMRRZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JMRRZiadriang
