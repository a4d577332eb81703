#include "JMRRDweizz.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::JMRRDweizz
{
TAVIR_REGISTER_EFFECT(
    JMRRDweizz, dithers::kDithersCategory, 159, false,
    "JMRRDweizz is still TPDF dither but better and wider. With 16/24 bit output and a PoarkViark control.",
    "2022-11-21", {"Latest"})

template <typename T> void JMRRDweizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            uint32 workingL = ditherSeedL;
            uint32 workingR = ditherSeedR;
            double noiseL = dithers::tpdfDraw(workingL);
            double noiseR = dithers::tpdfDraw(workingR);
            dithers::separateNoise(
                noiseL, noiseR, [&] { return dithers::tpdfDraw(workingL); },
                [&] { return dithers::tpdfDraw(workingR); });
            // Both channels' floors at once, one lane each.
            const StereoPair rounded =
                pairFloor(pairOf(noiseL, noiseR) + pairOf(sampleL, sampleR) * grid.scale);
            sampleL = grid.unscale(rounded[0]);
            sampleR = grid.unscale(rounded[1]);
            ditherSeedL = xorshift32(workingL);
            ditherSeedR = xorshift32(workingR);
        },
        kGuardOnlyFrame);
}

template void JMRRDweizz::processSamples<float>(float**, float**, int32);
template void JMRRDweizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JMRRDweizz
