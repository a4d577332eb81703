#include "JeingDweizz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::JeingDweizz
{
TAVIR_REGISTER_EFFECT(JeingDweizz, dithers::kDithersCategory, 157, false,
                      "JeingDweizz is a highpassed TPDF wide dither. (quieter, airier AND wider)",
                      "2022-11-21", {"Recommended"})

template <typename T> void JeingDweizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    // Each frame draws once or more per channel: the seeds are made ahead, the frame's
    // draws read by position along them.
    dithers::SeedsAhead seeds(ditherSeedL, ditherSeedR);
    double previousL = previousNoiseL;
    double previousR = previousNoiseR;
    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    seeds.reach();
                    // The highpassed draw: the next seed's fraction less the fraction drawn before it.
                    const StereoPair* uL = seeds.unitsL();
                    const StereoPair* uR = seeds.unitsR();
                    const double drawsL[3] = {uL[1][0] - previousL, uL[2][0] - uL[1][0], uL[3][0] - uL[2][0]};
                    const double drawsR[2] = {uR[1][1] - previousR, uR[2][1] - uR[1][1]};
                    const dithers::SeparatedNoise noise = dithers::separateNoiseAhead(drawsL, drawsR);
                    previousL = uL[noise.drawsL][0];
                    previousR = uR[noise.drawsR][1];
                    dithers::endSeparatedFrame(noise, grid, seeds, sampleL, sampleR, ditherSeedL,
                                               ditherSeedR);
                },
                kGuardOnlyFrame);
        });
    previousNoiseL = previousL;
    previousNoiseR = previousR;
}

template void JeingDweizz::processSamples<float>(float**, float**, int32);
template void JeingDweizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JeingDweizz
