#include "Glavumoam2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glavumoam2
{
using namespace equalisers;

template <typename T> void Glavumoam2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double trebleGain = 1.0;
    double bassGain = 1.0;
    decibelToneSettings(filters, db24Shown(param[kTreble]), db24Shown(param[kBass]), sampleRate, trebleGain,
                        bassGain);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR) { filters.run(xL, xR, trebleGain, bassGain); }, kStandardFrame);
}

template void Glavumoam2::processSamples<float>(float**, float**, int32);
template void Glavumoam2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam2, kFilterCategory, 263, true,
                      "Glavumoam2 is Glavumoam, extended and made more powerful.", "2022-11-21", {})
} // namespace taviromnivar::Glavumoam2
