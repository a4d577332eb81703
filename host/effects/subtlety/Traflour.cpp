#include "Traflour.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Traflour
{
TAVIR_REGISTER_EFFECT(Traflour, subtlety::kSubtletyCategory, 403, true,
                      "Traflour is an asymmetrical waveshaper for peak manipulating.", "2022-11-21",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kBandTop = 25000.0;
constexpr double kHighestFraction = 0.49;
constexpr double kButterworthQ = 0.70710678;
} // namespace

template <typename T> void Traflour::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double s = -(static_cast<double>(param[kBendAmount]) * 2.0 - 1.0);
    const double g = std::fabs(s);
    const double dry = 1.0 - g;
    double gain = g + 0.01;
    if (s > 0.0) gain += 0.99;
    const double off = static_cast<double>(param[kNegPos]) * 2.0 - 1.0;
    // The arcsine's image is taken of the offset held to -1..1, as the samples are: a
    // typed offset beyond that range would otherwise make every output a non-number.
    double offImage = 0.0;
    if (s > 0.0)
        offImage = std::sin(off);
    else if (s < 0.0)
        offImage = std::asin(std::clamp(off, -1.0, 1.0));
    subtlety::designLpSection(
        bandLimit, std::min(kHighestFraction, kBandTop / static_cast<double>(sampleRate)), kButterworthQ);
    // The filter starts from rest in every block.
    subtlety::clearBiquadStates(bandLimit);

    // Both channels side by side, one in each lane; the shaper's sine or arcsine per
    // channel.
    subtlety::biquadStagePair band(bandLimit);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair minusOne = splat<StereoPair>(-1.0);
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             const StereoPair y = band.step(x);
                             // std::max(-1.0, std::min(1.0, v)), with its choices for equal values.
                             StereoPair u = y * gain + off;
                             u = u < one ? u : one;
                             u = minusOne < u ? u : minusOne;
                             if (s > 0.0)
                                 u = pairOf(std::sin(u[0]), std::sin(u[1]));
                             else if (s < 0.0)
                                 u = pairOf(std::asin(u[0]), std::asin(u[1]));
                             x = (u - offImage) / gain * g + dry * x;
                         });
    band.storeTo(bandLimit);
}

template void Traflour::processSamples<float>(float**, float**, int32);
template void Traflour::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Traflour
