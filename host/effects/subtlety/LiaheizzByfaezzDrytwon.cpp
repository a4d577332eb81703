/*
 * Runs each sample through up to three memoryless shapers in a fixed order, then mixes the result
 * with the untouched input. The control curves are worked out once per block, and both sides share
 * one lambda.
 */
#include "LiaheizzByfaezzDrytwon.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LiaheizzByfaezzDrytwon
{
TAVIR_REGISTER_EFFECT(LiaheizzByfaezzDrytwon, subtlety::kSubtletyCategory, 412, true,
                      "LiaheizzByfaezzDrytwon is unusual analog modeling effects.", "2022-11-21",
                      {"Recommended", "Latest"})

template <typename T> void LiaheizzByfaezzDrytwon::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double drive = std::pow(static_cast<double>(param[kTriode]), 2) * 8.0;
    const double k = drive + 0.001;
    const double soft = std::pow(static_cast<double>(param[kClasAb]), 3) * 0.125;
    const double hard = std::pow(static_cast<double>(param[kClasB]), 7) * 0.125;
    const double wet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x)
    {
        const double dry = x;
        if (drive > 0.0)
        {
            // The offset makes the curve lopsided: with the control at 0.5, k is 2.001, and 0.5
            // becomes about 0.479 while -0.5 becomes about -0.259.
            const double m = x * k - 0.5;
            const double s =
                subtlety::signedUnless(std::sin(std::min(subtlety::kQuarterTurn, std::fabs(m))), m);
            // Adding the sine of the offset back keeps silence at zero, and dividing by k undoes
            // the drive's gain.
            x = (biasSine + s) / k;
        }
        if (soft > 0.0)
        {
            double a = std::fabs(x);
            if (a > 0.0) a = a - (std::sqrt(a) + a) * soft;
            // Small values overshoot zero and are held there: with soft at 0.125, 0.04 shrinks to
            // 0.01, but 0.01 would become -0.00375.
            a = std::max(0.0, a);
            x = x > 0.0 ? a : -a;
        }
        if (hard > 0.0)
        {
            // Louder samples lose the same fixed amount, so the curve has no jump at the edge of
            // the dead zone.
            const double a = std::max(0.0, std::fabs(x) - hard);
            x = x > 0.0 ? a : -a;
        }
        // At a mix of 0 the dry sample leaves, whatever the shapers did.
        if (wet != 1.0) x = (1.0 - wet) * dry + x * wet;
        return x;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(sampleL);
                                   sampleR = channel(sampleR);
                               });
}

template void LiaheizzByfaezzDrytwon::processSamples<float>(float**, float**, int32);
template void LiaheizzByfaezzDrytwon::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LiaheizzByfaezzDrytwon
