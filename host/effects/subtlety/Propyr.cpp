#include "Propyr.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Propyr
{
TAVIR_REGISTER_EFFECT(Propyr, subtlety::kSubtletyCategory, 413, true,
                      "Propyr models the types of distortion you'll find in transformers.", "2022-11-21", {})

namespace
{
constexpr double kBandQ = 0.023;
constexpr int kState1 = 7;
constexpr int kState2 = 8;
} // namespace

template <typename T> void Propyr::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double dist = std::max(0.001, 1.0 - std::pow(static_cast<double>(param[kSaturat]), 2));
    const double frequency = subtlety::kPropyrBandCentre / static_cast<double>(sampleRate);
    subtlety::designBandPass(bandL, frequency, kBandQ);
    subtlety::designBandPass(bandR, frequency, kBandQ);
    const double bias = static_cast<double>(param[kCoreDc]) * 2.0 - 1.0;
    const double biasSine = std::sin(bias);
    const double wet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double* band, double x)
    {
        const double bp = subtlety::bandPassStep(band, band[kState1], band[kState2], x);
        double y = (std::sin((x - bp) / dist + bias) - biasSine) * dist + bp;
        if (wet != 1.0) y = (1.0 - wet) * x + y * wet;
        return y;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(bandL, sampleL);
                                   sampleR = channel(bandR, sampleR);
                               });
}

template void Propyr::processSamples<float>(float**, float**, int32);
template void Propyr::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Propyr
