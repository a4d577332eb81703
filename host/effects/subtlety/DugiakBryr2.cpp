/*
 * Low-passes each channel, then bends its positive and negative samples through a sine, each
 * polarity with its own amount. Both channels use one filter design but separate state slots,
 * chosen by the channel index. The filter is designed before the frames run.
 */
#include "DugiakBryr2.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::DugiakBryr2
{
TAVIR_REGISTER_EFFECT(DugiakBryr2, subtlety::kSubtletyCategory, 406, true,
                      "DugiakBryr2 adds dual dry/wet controls for each side of the waveform.", "2022-11-21",
                      {"Basic"})

namespace
{
constexpr double kBandTop = 25000.0;
constexpr double kHighestFraction = 0.49;
constexpr double kButterworthQ = 0.70710678;
} // namespace

template <typename T> void DugiakBryr2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The cap keeps the cutoff below half the sample rate: at 44100 the fraction would be 0.567
    // and is held at 0.49, while at 96000 it is 0.26.
    subtlety::designLpSection(
        bandLimit, std::min(kHighestFraction, kBandTop / static_cast<double>(sampleRate)), kButterworthQ);
    // The filter starts from rest in every block.
    subtlety::clearBiquadStates(bandLimit);
    const double dryPos = static_cast<double>(param[kDryPos]);
    const double dryNeg = static_cast<double>(param[kDryNeg]);

    const auto channel = [&](int ch, double x)
    {
        double y = subtlety::biquadStep(bandLimit, ch, x);
        // An amount of 0 leaves the sample unbent and 1 gives the full sine. Dividing by the same
        // constant that scales the sine's argument keeps quiet samples at nearly their own level
        // for amounts in between too.
        if (y > 0.0)
            y = sineSkippingZero(y * subtlety::kBryrQuarter * dryPos) / subtlety::kBryrQuarter +
                (1.0 - dryPos) * y;
        if (y < 0.0)
            y = sineSkippingZero(y * subtlety::kBryrQuarter * dryNeg) / subtlety::kBryrQuarter +
                (1.0 - dryNeg) * y;
        return y;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(0, sampleL);
                                   sampleR = channel(1, sampleR);
                               });
}

template void DugiakBryr2::processSamples<float>(float**, float**, int32);
template void DugiakBryr2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakBryr2
