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
    // For a silent input the error feedback can keep stepping between neighbouring levels,
    // a cycle that never dies out (-88 dBFS two seconds after noise, at PoarkViark 0.5).
    // Once the input has been silent for the stretch no sound is (StillRun), the channel
    // gives silence and its error starts afresh; while sound plays nothing changes.
    const int stillAfter = StillRun::lengthAt(sampleRate);
    const auto channel = [&](double* counts, double& noiseShaping, DigitRun& run, StillRun& still, double x)
    {
        if (still.step(std::fabs(x) < kSilentSample, stillAfter))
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
                [&](double& sampleL, double& sampleR)
                {
                    sampleL = channel(digitCountsL, noiseShapingL, runL, stillL, sampleL);
                    sampleR = channel(digitCountsR, noiseShapingR, runR, stillR, sampleR);
                },
                kUnditheredFrame);
        });
}

template void GreinTwervTrysveskZiadriang::processSamples<float>(float**, float**, int32);
template void GreinTwervTrysveskZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GreinTwervTrysveskZiadriang
