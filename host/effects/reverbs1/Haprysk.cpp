/*
 * Sets up the shared network for the sustaining reverb and runs it on the audio. Once per block
 * the controls become filter settings, line lengths and a settings record, which the network's
 * frame function then reads.
 */
#include "Haprysk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Haprysk
{
TAVIR_REGISTER_EFFECT(Haprysk, kReverbCategory, 362, true,
                      "Haprysk is a SkifazzSnaerk specifically designed to sustain and layer sounds forever.",
                      "2022-11-21", {})

namespace
{
// Tank lines 1 and 8 take diffuser 4, 2 and 7 diffuser 3, 3 and 6 diffuser 2, 4 and 5
// diffuser 1; only lines 1 and 5 are damped.
constexpr int kTankSource[haprysk::kTankLines] = {3, 2, 1, 0, 0, 1, 2, 3};
constexpr bool kInterpolated[haprysk::kTankLines] = {true, false, false, false, true, false, false, false};
} // namespace

template <typename T> void Haprysk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double filter = static_cast<double>(param[kFilter]);
    const double damping = static_cast<double>(param[kDamping]);
    const double size = static_cast<double>(param[kSize]);

    setFilters(filter, sampleRate);

    haprysk::Settings settings;
    // The neighbouring slot's weight runs from 0 to 0.5, and a control of 0.5 gives 0.125. In that
    // range the floor is 0, so the subtraction changes nothing.
    const double fraction = 0.5 * (damping * damping);
    settings.damping = fraction - std::floor(fraction);
    // The square gives finer control over small rooms: a Size of 0.5 gives a factor of 32.5, and 1
    // gives 100.
    setLengths(10.0 + (90.0 * (size * size)));
    settings.wet = static_cast<double>(param[kDryWet]);
    // The wet share also scales what enters the diffusers.
    settings.diffuserInput = settings.wet * 0.5;
    settings.tankSource = kTankSource;
    settings.interpolated = kInterpolated;

    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR) { frame(sampleL, sampleR, settings); });
}

template void Haprysk::processSamples<float>(float**, float**, int32);
template void Haprysk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Haprysk
