#include "Flodi.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::Flodi
{
TAVIR_REGISTER_EFFECT(Flodi, creative::kEffectsCategory, 233, true,
                      "Flodi is an Aural Flodi plugin that can be both subtle and extreme.", "2022-11-21",
                      {"Latest"})

namespace
{
// At low sample rates the band could reach half the rate, where the design breaks down;
// it stays just below.
constexpr double kHighestFraction = 0.49;

// unexcited: the gain is +0. For a finite band u is then a zero, u - sin(u) is +0 for
// either sign of it, and so are v and its sine: the input less that +0 (less the gain
// itself, which is that +0) is the result, and the two sines are left out. A band that
// is not finite still takes the whole path, whose non-number it keeps.
double excite(double input, double band, double exciteGain, bool unexcited)
{
    if (unexcited && std::isfinite(band)) return std::clamp(input - exciteGain, -1.0, 1.0);
    const double u = std::clamp(band * exciteGain, -kPi, kPi);
    const double v = std::clamp((u - std::sin(u)) * exciteGain, -kPi, kPi);
    return std::clamp(input - std::sin(v), -1.0, 1.0);
}
} // namespace

template <typename T> void Flodi::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double freq = static_cast<double>(param[kFreq]);
    biquadStage.frequency =
        std::min((freq * 7000.0 + 8000.0) / static_cast<double>(sampleRate), kHighestFraction);
    biquadStage.q = static_cast<double>(param[kExcite] + param[kFreq]) + 0.7071;
    const double exciteGain = std::pow(static_cast<double>(param[kExcite]), 2.0) * 16.0;
    const bool unexcited = std::bit_cast<std::uint64_t>(exciteGain) == 0;
    const double k = std::tan(kPi * biquadStage.frequency);
    const double norm = 1.0 / (1.0 + k / biquadStage.q + k * k);
    biquadStage.a0 = k / 0.7071 * norm;
    biquadStage.a2 = -biquadStage.a0;
    biquadStage.b1 = 2.0 * (k * k - 1.0) * norm;
    biquadStage.b2 = (1.0 - k / biquadStage.q + k * k) * norm;

    // Both channels side by side, each lane with its channel's operations, the filter's
    // states held in pairs for the block.
    PairedBiquadStage band(biquadStage);
    const StereoPair lowest = splat<StereoPair>(-1.0);
    const StereoPair highest = splat<StereoPair>(1.0);
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        const StereoPair b = band.pass(frame);
                                        // An undefined sample would stay in the filter for ever.
                                        band.clearIfNonFinite();
                                        // excite's unexcited path in both lanes: std::clamp is the larger of
                                        // the value and the low end, then the smaller of that and the high
                                        // end.
                                        if (unexcited && !anyLane(b - b != splat<StereoPair>(0.0)))
                                            frame = pairMin(pairMax(frame - exciteGain, lowest), highest);
                                        else
                                            frame = pairOf(excite(frame[0], b[0], exciteGain, unexcited),
                                                           excite(frame[1], b[1], exciteGain, unexcited));
                                    });
    band.storeTo(biquadStage);
}

template void Flodi::processSamples<float>(float**, float**, int32);
template void Flodi::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flodi
