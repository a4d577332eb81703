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
    const auto channel = [&](double* counts, double& noiseShaping, DigitRun& run, double x)
    {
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
                    sampleL = channel(digitCountsL, noiseShapingL, runL, sampleL);
                    sampleR = channel(digitCountsR, noiseShapingR, runR, sampleR);
                },
                kUnditheredFrame);
        });
}

template void GreinTwervTrysveskZiadriang::processSamples<float>(float**, float**, int32);
template void GreinTwervTrysveskZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GreinTwervTrysveskZiadriang
