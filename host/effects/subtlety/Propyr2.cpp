#include "Propyr2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Propyr2
{
TAVIR_REGISTER_EFFECT(Propyr2, subtlety::kSubtletyCategory, 408, true,
                      "Propyr2 is a transformer overdrive emulator.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kHighCutTop = 21890.0;
constexpr double kHighCutSpan = 890.0;
constexpr double kHighCutQ = 0.89;
// A filter whose frequency reaches this fraction of the rate is left out.
constexpr double kHighestFraction = 0.49999;
constexpr double kHysteresisFloor = 1.18e-37;
constexpr double kSineLimit = 1.571;
} // namespace

template <typename T> void Propyr2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = static_cast<double>(sampleRate);
    const double dist = std::max(0.0001, std::pow(1.0 - static_cast<double>(param[kSaturate]), 2));
    const double q = std::pow(static_cast<double>(param[kCheapness]), 2) * 0.5 + 0.01;
    subtlety::designBandPass(bandFilter, subtlety::kPropyrBandCentre / rate, q);
    const double follow = q / overallScale(sampleRate);
    subtlety::designLpSection(highCutFilter, (kHighCutTop - q * kHighCutSpan) / rate, kHighCutQ);
    const double wet = static_cast<double>(param[kDryWet]);
    const bool banded = bandFilter[subtlety::kBiquadFreq] < kHighestFraction;
    const bool highCut = highCutFilter[subtlety::kBiquadFreq] < kHighestFraction;

    const auto channel = [&](int ch, double x)
    {
        double bp = x;
        if (banded)
        {
            double& s1 = bandFilter[ch == 0 ? subtlety::kBiquadS1L : subtlety::kBiquadS1R];
            double& s2 = bandFilter[ch == 0 ? subtlety::kBiquadS2L : subtlety::kBiquadS2R];
            bp = subtlety::bandPassStep(bandFilter, s1, s2, x);
        }
        double v = (x - bp) / dist;
        if (highCut) v = subtlety::biquadStep(highCutFilter, ch, v);
        double& h = hysteresis[ch];
        onePoleToward(h, v, follow);
        if (std::fabs(h) < kHysteresisFloor)
            h = 0.0;
        else
            v = v - h;
        const double vc = std::min(std::max(v, -kSineLimit), kSineLimit);
        h = std::min(std::max(h, -kSineLimit), kSineLimit);
        // A non-finite sample would hold the hysteresis at NaN for good.
        subtlety::restartIfNotFinite(h);
        double y = bp + (std::sin(vc) - std::sin(h)) * dist;
        if (wet != 1.0) y = (1.0 - wet) * x + y * wet;
        return y;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(0, sampleL);
                                   sampleR = channel(1, sampleR);
                               });
}

template void Propyr2::processSamples<float>(float**, float**, int32);
template void Propyr2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Propyr2
