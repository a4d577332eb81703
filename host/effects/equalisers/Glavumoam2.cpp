#include "Glavumoam2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glavumoam2
{
using namespace equalisers;

namespace
{
// A block that fades from the last setting runs both settings' sections, in a loop of its
// own that keeps the steady blocks' loop as lean as it was.
template <typename T>
[[gnu::noinline]] void fadingFrames(ToneFilters& filters, T** inputs, T** outputs, int32 sampleFrames,
                                    uint32& seedL, uint32& seedR)
{
    processFrames(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](double& xL, double& xR) { filters.runFading(xL, xR); }, kStandardFrame);
}
} // namespace

template <typename T> void Glavumoam2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    filters.startBlock(decibelToneSetting(db24Shown(param[kTreble]), db24Shown(param[kBass]), sampleRate),
                       sampleFrames);

    if (filters.fade.running()) [[unlikely]]
    {
        fadingFrames(filters, inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR);
        return;
    }
    // The new setting's gains held here for the block.
    const double trebleGain = filters.now.trebleGain;
    const double bassGain = filters.now.bassGain;
    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR) { filters.run(xL, xR, trebleGain, bassGain); }, kStandardFrame);
}

template void Glavumoam2::processSamples<float>(float**, float**, int32);
template void Glavumoam2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam2, kFilterCategory, 263, true,
                      "Glavumoam2 is Glavumoam, extended and made more powerful.", "2022-11-21", {})
} // namespace taviromnivar::Glavumoam2
