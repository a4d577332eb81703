#include "DilGiask.h"

#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/TapeStages.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::DilGiask
{
TAVIR_REGISTER_EFFECT(DilGiask, kTapeCategory, 422, true,
                      "DilGiask is a minimalist, cleaner analog tape emulation.", "2022-11-21", {})

template <typename T> void DilGiask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = 2.0 * static_cast<double>(param[kLouder]);
    const double outputGain = 2.0 * static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    const double softer = static_cast<double>(param[kSofter]);
    const double iirAmount = (1.0 - softer) / scale;
    const double razodaFreq = (1.0 - static_cast<double>(param[kRazoda])) * 0.004 / scale;

    // At Razoda 1 the cut's stages stop, and at Softer 1 the softener's states: held there
    // from the start they stay at 0, but moved there they would keep what they hold, the
    // cut's sum taken off as a steady offset and the softener's states pulling the signal
    // towards theirs. They let go of it instead.
    const StoppedMemoryRelease cutRelease = StoppedMemoryRelease::forCoefficient(razodaFreq, sampleRate);
    const StoppedMemoryRelease softRelease = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);

    // The low cut: the input less the sum of the cascade's stages.
    auto lowCut = [&](double(&stages)[kCutStages], double x)
    {
        if (!cutRelease.releases()) return onePoleCascadeHighpass(stages, x, razodaFreq);
        double sum = 0.0;
        for (double& stage : stages)
        {
            cutRelease.apply(stage);
            sum += stage;
        }
        return x - sum;
    };
    auto soften = [&](double(&states)[3], int sel, double w, double keep, double share)
    {
        const double x = blendInterleaved(states, sel, w, iirAmount, keep, share);
        if (!softRelease.releases()) return x;
        softRelease.apply(states[sel]);
        return states[sel];
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double dryL = left;
            const double dryR = right;
            if (inputGain != 1.0)
            {
                left *= inputGain;
                right *= inputGain;
            }
            const double r = seedToUnit(ditherSeedL) * softer;
            const double keep = 1.0 - r;
            const double share = r * 0.5;
            const double wL = lowCut(razodaStageL, left);
            const double wR = lowCut(razodaStageR, right);
            const int sel = nextInterleavedState(filterPhase);
            const double xL = soften(iirSoftL, sel, wL, keep, share);
            const double xR = soften(iirSoftR, sel, wR, keep, share);
            left = wL - signedSoftening(wL - xL);
            right = wR - signedSoftening(wR - xR);
            if (outputGain != 1.0)
            {
                left *= outputGain;
                right *= outputGain;
            }
            if (wet != 1.0)
            {
                left = dryL * (1.0 - wet) + left * wet;
                right = dryR * (1.0 - wet) + right * wet;
            }
        },
        kSilencingFrame);
}

template void DilGiask::processSamples<float>(float**, float**, int32);
template void DilGiask::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DilGiask
