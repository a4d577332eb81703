/*
 * Brings each sample onto the scale of the chosen word length, rounds it there with highpassed
 * noise and divides it back. The grid is worked out once per call, while the seeds and previous
 * noise values carry on between calls.
 */
#include "JeingZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::JeingZiadriang
{
TAVIR_REGISTER_EFFECT(JeingZiadriang, dithers::kDithersCategory, 158, true,
                      "JeingZiadriang is a highpassed TPDF dither. (quieter, airier)", "2022-11-21",
                      {"Recommended"})

template <typename T> void JeingZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // Each channel hands over its own seed and previous value; sharing either would tie
            // the two noises together.
            sampleL =
                dithers::highpassRound(sampleL * grid.scale, ditherSeedL, previousNoiseL) / grid.divisor;
            sampleR =
                dithers::highpassRound(sampleR * grid.scale, ditherSeedR, previousNoiseR) / grid.divisor;
        },
        kGuardOnlyFrame);
}

template void JeingZiadriang::processSamples<float>(float**, float**, int32);
template void JeingZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JeingZiadriang
