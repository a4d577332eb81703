/*
 * Maps five controls to settings once per block, then runs each frame through detune and filter,
 * the undersampled network, and a closing filter and mix. The cycle decides when runNetwork is
 * called, while the filters on either side run on each frame.
 */
#include "Dravazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Dravazz
{
TAVIR_REGISTER_EFFECT(Dravazz, kReverbCategory, 353, false,
                      "Dravazz is a super-reverb designed specially for pads and space ambient.",
                      "2022-11-21", {"Basic", "Recommended"})

template <typename T> void Dravazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);
    const dravazz::Settings settings = dravazz::mapControls(
        param[kReplace], param[kBrightness], param[kDetune], param[kBigness], param[kDryWet], overallscale);
    // Set before the frame loop, so the line lengths stay fixed within a block.
    setLengths(settings.size);

    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        detuneAndFilter(sampleL, sampleR, settings, ditherSeedL);

        // Copies, because the cycle writes its result into its arguments and preFilterL and
        // preFilterR must keep their values.
        double rampL = preFilterL;
        double rampR = preFilterR;
        cycle.step(rampL, rampR,
                   [&](double& valueL, double& valueR) { runNetwork(valueL, valueR, settings.regen); });

        filterAndMix(sampleL, sampleR, rampL, rampR, settings);
    };
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

template void Dravazz::processSamples<float>(float**, float**, int32);
template void Dravazz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dravazz
