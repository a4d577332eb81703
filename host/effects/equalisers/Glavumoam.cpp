#include "Glavumoam.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glavumoam
{
using namespace equalisers;

template <typename T> void Glavumoam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double trebleGain = 1.0;
    double bassGain = 1.0;
    decibelToneSettings(filters, db15Shown(param[kTreble]), db15Shown(param[kBass]), sampleRate, trebleGain,
                        bassGain);
    const double outputFactor = std::pow(10.0, db15Shown(param[kOutput]) / 20.0);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            if (outputFactor != 1.0)
            {
                xL *= outputFactor;
                xR *= outputFactor;
            }
            xL = std::sin(xL);
            xR = std::sin(xR);
            filters.run(xL, xR, trebleGain, bassGain);
            xL = std::asin(std::max(-1.0, std::min(1.0, xL)));
            xR = std::asin(std::max(-1.0, std::min(1.0, xR)));
        },
        kStandardFrame);
}

template void Glavumoam::processSamples<float>(float**, float**, int32);
template void Glavumoam::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam, kFilterCategory, 264, true, "Glavumoam is a killer general-purpose EQ.",
                      "2022-11-21", {})
} // namespace taviromnivar::Glavumoam
