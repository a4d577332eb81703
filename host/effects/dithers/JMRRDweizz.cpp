#include "JMRRDweizz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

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
    // Each frame draws once or more per channel: the seeds are made ahead, the frame's
    // draws read by position along them.
    dithers::SeedsAhead seeds(ditherSeedL, ditherSeedR);
    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    seeds.reach();
                    // The triangular draw from a seed: its fraction less one, plus the next seed's.
                    const StereoPair* uL = seeds.unitsL();
                    const StereoPair* uR = seeds.unitsR();
                    const double drawsL[3] = {(uL[0][0] - 1.0) + uL[1][0], (uL[1][0] - 1.0) + uL[2][0],
                                              (uL[2][0] - 1.0) + uL[3][0]};
                    const double drawsR[2] = {(uR[0][1] - 1.0) + uR[1][1], (uR[1][1] - 1.0) + uR[2][1]};
                    const dithers::SeparatedNoise noise = dithers::separateNoiseAhead(drawsL, drawsR);
                    dithers::endSeparatedFrame(noise, grid, seeds, sampleL, sampleR, ditherSeedL,
                                               ditherSeedR);
                },
                kGuardOnlyFrame);
        });
}

template void JMRRDweizz::processSamples<float>(float**, float**, int32);
template void JMRRDweizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JMRRDweizz
