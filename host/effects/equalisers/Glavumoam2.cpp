#include "Glavumoam2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glavumoam2
{
using namespace equalisers;

template <typename T> void Glavumoam2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    filters.startBlock(decibelToneSetting(db24Shown(param[kTreble]), db24Shown(param[kBass]), sampleRate),
                       sampleFrames);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR) { filters.run(xL, xR); }, kStandardFrame);
}

template void Glavumoam2::processSamples<float>(float**, float**, int32);
template void Glavumoam2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam2, kFilterCategory, 263, true,
                      "Glavumoam2 is Glavumoam, extended and made more powerful.", "2022-11-21", {})
} // namespace taviromnivar::Glavumoam2
