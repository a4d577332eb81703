#include "Traflour.h"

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

    const auto channel = [&](int ch, double x)
    {
        const double y = subtlety::biquadStep(bandLimit, ch, x);
        double u = std::max(-1.0, std::min(1.0, y * gain + off));
        if (s > 0.0)
            u = std::sin(u);
        else if (s < 0.0)
            u = std::asin(u);
        return (u - offImage) / gain * g + dry * x;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(0, sampleL);
                                   sampleR = channel(1, sampleR);
                               });
}

template void Traflour::processSamples<float>(float**, float**, int32);
template void Traflour::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Traflour
