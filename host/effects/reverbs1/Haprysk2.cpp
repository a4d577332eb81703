/*
 * Drives the same network as Haprysk with two more controls, one for what enters the tank and one
 * for how much recirculates. All settings are worked out before the first frame and stay fixed for
 * the block.
 */
#include "Haprysk2.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Haprysk2
{
TAVIR_REGISTER_EFFECT(Haprysk2, kReverbCategory, 359, true,
                      "Haprysk2 expands Haprysk with more tone shaping and a much-requested kill-switch!",
                      "2022-11-21", {"Latest"})

namespace
{
// Tank lines 1 and 5 take diffuser 1, 2 and 6 diffuser 2, and so on; all are damped.
constexpr int kTankSource[haprysk::kTankLines] = {0, 1, 2, 3, 0, 1, 2, 3};
constexpr bool kInterpolated[haprysk::kTankLines] = {true, true, true, true, true, true, true, true};
} // namespace

template <typename T> void Haprysk2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double filter = static_cast<double>(param[kFilter]);
    const double size = static_cast<double>(param[kSize]);
    const double damping = static_cast<double>(param[kDamping]);

    setFilters(filter, sampleRate);

    haprysk::Settings settings;
    const double fraction = 0.5 * (damping * damping);
    settings.damping = fraction - std::floor(fraction);
    // The factor runs from 1 to 100, with 25.75 at a Size of 0.5.
    setLengths(1.0 + (99.0 * (size * size)));
    // At 1 the tank hears only the diffusers, at 0 only the dry input.
    settings.allpass = static_cast<double>(param[kAllpass]);
    // The fourth power puts most of the change near the bottom: 0.5 already gives 0.9375. At 0 the
    // stored feedback is multiplied away, so the tank lines take in nothing but new signal.
    settings.feedbackScale = 1.0 - std::pow(1.0 - static_cast<double>(param[kFeedback]), 4);
    settings.wet = static_cast<double>(param[kDryWet]);
    settings.tankSource = kTankSource;
    settings.interpolated = kInterpolated;

    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR) { frame(sampleL, sampleR, settings); });
}

template void Haprysk2::processSamples<float>(float**, float**, int32);
template void Haprysk2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Haprysk2
