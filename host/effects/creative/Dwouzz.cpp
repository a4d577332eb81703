#include "Dwouzz.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dwouzz
{
TAVIR_REGISTER_EFFECT(Dwouzz, creative::kEffectsCategory, 228, true,
                      "Dwouzz is a new kind of resonant lowpass EQ.", "2022-11-21", {"Latest"})

namespace
{
double follow(double input, Follower& f, const double* taps, double resonance)
{
    const double error = f.resonance - (f.level - input);
    // The sum over the history as it will stand, taken before it moves: reading it back
    // straight after the move would wait for the move.
    double step = f.resonance;
    for (int k = 0; k < kTaps; ++k) step += taps[k] * (k == 0 ? error : f.history[k - 1]);
    for (int k = kTaps - 1; k > 0; --k) f.history[k] = f.history[k - 1];
    f.history[0] = error;
    f.resonance = -step * resonance;
    f.level += step;
    const double out = f.level;
    // An undefined sample would otherwise stay in the follower for ever.
    if (!std::isfinite(f.level) || !std::isfinite(f.resonance))
    {
        f = Follower{};
    }
    return out;
}
} // namespace

template <typename T> void Dwouzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double voicing = static_cast<double>(param[kVoicing]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double wetShade = std::pow(dryWet, 3.0) * 0.187859642462067;
    const double tapSpan = std::max(1.0, wetShade + 10.0 * voicing);
    const double tapNorm = std::max(1.0, 10.0 * voicing);
    for (int k = 0; k < kTaps; ++k)
        taps[k] = std::clamp(tapSpan - static_cast<double>(k), 0.0, 1.0) / tapNorm;
    const double resonance = std::pow((1.0 - wetShade) * voicing, 2.0);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double dryL = left;
                         const double dryR = right;
                         left = creative::dryWetBlend(dryL, follow(dryL, followerL, taps, resonance), dryWet);
                         right =
                             creative::dryWetBlend(dryR, follow(dryR, followerR, taps, resonance), dryWet);
                     });
}

template void Dwouzz::processSamples<float>(float**, float**, int32);
template void Dwouzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dwouzz
