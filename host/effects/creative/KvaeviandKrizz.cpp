#include "KvaeviandKrizz.h"

#include "host/TavirRegistry.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::KvaeviandKrizz
{
TAVIR_REGISTER_EFFECT(KvaeviandKrizz, creative::kEffectsCategory, 226, true,
                      "KvaeviandKrizz chases second harmonic, to add or remove it.", "2024-01-28", {"Latest"})

namespace
{
// still: the chase rate is +0. Then a state at +0 stays there: the chase term is a
// zero of either sign (or, for a y that is not finite, a non-number that the clearing
// turns back into +0), its sum with +0 is +0, and so are the sine of +0 and its product.
double chase(double x, double& state, double chaseRate, bool still)
{
    const double y = x + ((x + x) * x) * state;
    if (still && std::bit_cast<std::uint64_t>(state) == 0) return y;
    state = std::sin(((y - std::sin(y)) * chaseRate + state) * 0.015625) * 64.0;
    // An undefined sample would otherwise leave the state undefined for ever.
    creative::clearNonFinite(state);
    return y;
}
} // namespace

template <typename T> void KvaeviandKrizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double chaseRate = std::pow(static_cast<double>(param[kKvaeKrz]) * 2.0 - 1.0, 3.0) * 0.001 /
                             std::sqrt(overallScale(sampleRate));
    const double wet = static_cast<double>(param[kDryWet]);
    const bool still = std::bit_cast<std::uint64_t>(chaseRate) == 0;

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double dryL = left;
                         const double dryR = right;
                         left = chase(left, harmonicStateL, chaseRate, still);
                         right = chase(right, harmonicStateR, chaseRate, still);
                         left = creative::dryWetBlend(dryL, left, wet);
                         right = creative::dryWetBlend(dryR, right, wet);
                     });
}

template void KvaeviandKrizz::processSamples<float>(float**, float**, int32);
template void KvaeviandKrizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaeviandKrizz
