#include "JeingDweizz.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::JeingDweizz
{
TAVIR_REGISTER_EFFECT(JeingDweizz, dithers::kDithersCategory, 157, false,
                      "JeingDweizz is a highpassed TPDF wide dither. (quieter, airier AND wider)",
                      "2022-11-21", {"Recommended"})

template <typename T> void JeingDweizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            uint32 workingL = ditherSeedL;
            uint32 workingR = ditherSeedR;
            double noiseL = dithers::highpassDraw(workingL, previousNoiseL);
            double noiseR = dithers::highpassDraw(workingR, previousNoiseR);
            dithers::separateNoise(
                noiseL, noiseR, [&] { return dithers::highpassDraw(workingL, previousNoiseL); },
                [&] { return dithers::highpassDraw(workingR, previousNoiseR); });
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

template void JeingDweizz::processSamples<float>(float**, float**, int32);
template void JeingDweizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JeingDweizz
