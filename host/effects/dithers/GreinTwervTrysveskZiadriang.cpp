#include "GreinTwervTrysveskZiadriang.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::GreinTwervTrysveskZiadriang
{
TAVIR_REGISTER_EFFECT(
    GreinTwervTrysveskZiadriang, dithers::kDithersCategory, 161, true,
    "GreinTwervTrysveskZiadriang is a next-gen wordlength reducers for 24 bit with PoarkViark.", "2022-11-21",
    {})

template <typename T>
void GreinTwervTrysveskZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    DigitRun runL, runR;
    // For the denormal guard's stand-in for silence, tiny and always positive, the error
    // feedback keeps stepping between neighbouring levels, a cycle that never dies out
    // (-88 dBFS two seconds after noise, at PoarkViark 0.5) and, on a coarse grid, bursts
    // of a whole step. Once the input as read has been digital silence for the silent
    // stretch (StoppedMemory.h) the channel gives silence and its error starts afresh; a
    // quiet fade, however far below -140 dBFS, is reduced as any sound, and while sound
    // plays nothing changes.
    const int after = StillRun::lengthAt(sampleRate);
    const auto channel =
        [&](double* counts, double& noiseShaping, DigitRun& run, double x, double raw, StillRun& still)
    {
        if (still.step(digitalSilence(raw), after))
        {
            noiseShaping = 0.0;
            return 0.0;
        }
        const double q = benfordReduce(x * grid.scale, counts, noiseShaping, run);
        return inlineFmax(inlineFmin(q / grid.divisor, 1.0), -1.0);
    };
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR, double rawL, double rawR)
                {
                    sampleL = channel(digitCountsL, noiseShapingL, runL, sampleL, rawL, stillL);
                    sampleR = channel(digitCountsR, noiseShapingR, runR, sampleR, rawR, stillR);
                },
                kUnditheredFrame);
        });
}

template void GreinTwervTrysveskZiadriang::processSamples<float>(float**, float**, int32);
template void GreinTwervTrysveskZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GreinTwervTrysveskZiadriang
