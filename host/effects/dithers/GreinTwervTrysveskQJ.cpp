/*
 * Reduces each channel to 16 bits by choosing between the two whole steps around the
 * error-corrected sample, whichever suits that channel's digit tally. Tally and rounding error
 * live in the object and carry over from block to block.
 */
#include "GreinTwervTrysveskQJ.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <type_traits>

namespace taviromnivar::GreinTwervTrysveskQJ
{
TAVIR_REGISTER_EFFECT(GreinTwervTrysveskQJ, dithers::kDithersCategory, 162, true,
                      "GreinTwervTrysveskQJ is a next-gen wordlength reducers for 16 bit with PoarkViark.",
                      "2023-04-12", {})

template <typename T> void GreinTwervTrysveskQJ::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    dithers::DigitRun runL, runR;
    const auto channel = [&](double* counts, double& noiseShaping, dithers::DigitRun& run, double x)
    {
        const double v = (x - noiseShaping) * dithers::kSteps16;
        bool full = false;
        const double q = dithers::benfordChoose(v, counts, dithers::DigitLift::FiveSteps, false, full, run);
        // Bin 10 collects chosen values without a leading digit, such as zero; halving keeps a
        // long run of them from piling up.
        counts[10] *= 0.5;
        const double out = q * dithers::kStep16;
        // The float operation measures its error against the input as a float holds it.
        const double measured = std::is_same_v<T, float> ? static_cast<double>(static_cast<float>(x)) : x;
        // Adding the old error back cancels its subtraction above, so what remains is this
        // rounding's own error: 2.3 steps taken down to 2 leave -0.3, and the next sample is
        // raised by 0.3 of a step.
        noiseShaping = (out - measured) + noiseShaping;
        return out;
    };
    // The seeds only feed the guard and keep their first values for good.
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
                kGuardOnlySilencingFrame);
        });
}

template void GreinTwervTrysveskQJ::processSamples<float>(float**, float**, int32);
template void GreinTwervTrysveskQJ::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GreinTwervTrysveskQJ
