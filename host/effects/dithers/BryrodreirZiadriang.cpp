/*
 * Rounds each stereo frame in place on the 24-bit grid, the left and right channels never sharing
 * a digit tally, seed or run, so neither one's signal sways the other's rounding.
 */
#include "BryrodreirZiadriang.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::BryrodreirZiadriang
{
TAVIR_REGISTER_EFFECT(
    BryrodreirZiadriang, dithers::kDithersCategory, 176, true,
    "BryrodreirZiadriang is deterministic dither that uses Benford Realness calculations for each "
    "sample.",
    "2023-04-12", {})

template <typename T> void BryrodreirZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Local, so both start afresh with every block, whereas the digit counts are members and carry
    // over from block to block.
    dithers::DigitRun runL, runR;
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    // The tally and rounding work in whole steps, hence the scaling up before and
                    // back down after.
                    sampleL = dithers::benfordBiasedRound(sampleL * dithers::kSteps24, digitCountsL,
                                                          ditherSeedL, runL) *
                              dithers::kStep24;
                    sampleR = dithers::benfordBiasedRound(sampleR * dithers::kSteps24, digitCountsR,
                                                          ditherSeedR, runR) *
                              dithers::kStep24;
                },
                kUnditheredFrame);
        });
}

// The template's body is visible only here, so other sources can link just these two sample types.
template void BryrodreirZiadriang::processSamples<float>(float**, float**, int32);
template void BryrodreirZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BryrodreirZiadriang
