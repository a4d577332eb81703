#include "Glavumoam3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glavumoam3
{
using namespace equalisers;

namespace
{
double doubledSquare(double v)
{
    return (v * 2.0) * (v * 2.0);
}
} // namespace

template <typename T> void Glavumoam3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double inputLevel = doubledSquare(param[kInput]);
    const double trebleGain = doubledSquare(param[kTreble]);
    const double bassGain = doubledSquare(param[kBass]);
    const double trebleFreq = std::min(0.45, (trebleGain * 2000.0 + 200.0) / sampleRate);
    const double bassFreq = std::min(
        0.45, (doubledSquare(1.0 - static_cast<double>(param[kBass])) * 2000.0 + 200.0) / sampleRate);
    filters.treble.set(trebleFreq, 0.57735026919);
    filters.bass.set(bassFreq, 0.57735026919);
    constexpr double halfPi = 1.5707963267948966;

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            xL = std::sin(std::max(-halfPi, std::min(halfPi, xL * inputLevel)));
            xR = std::sin(std::max(-halfPi, std::min(halfPi, xR * inputLevel)));
            filters.run(xL, xR, trebleGain, bassGain);
            xL = std::asin(std::max(-0.99999, std::min(0.99999, xL)));
            xR = std::asin(std::max(-0.99999, std::min(0.99999, xR)));
        },
        kStandardFrame);
}

template void Glavumoam3::processSamples<float>(float**, float**, int32);
template void Glavumoam3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam3, kFilterCategory, 262, false, "Glavumoam3 is for new tone colors.",
                      "2025-03-30", {"Latest"})
} // namespace taviromnivar::Glavumoam3
