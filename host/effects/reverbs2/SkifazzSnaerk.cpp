/*
 * Turns the seven controls into one block's network settings, then runs the block through the
 * network, which holds all the reverb's state. The settings are worked out afresh for each block,
 * so a moved control takes effect at the next one.
 */
#include "SkifazzSnaerk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::SkifazzSnaerk
{
TAVIR_REGISTER_EFFECT(SkifazzSnaerk, reverbs2::kReverbCategory, 363, true,
                      "SkifazzSnaerk is a wildly adjustable, strangely colorful reverb for deep and flexible "
                      "spaces.",
                      "2022-11-21", {"Latest"})

template <typename T> void SkifazzSnaerk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    reverbs2::MatrixSettings s;
    s.cutoff = (static_cast<double>(param[kFilter]) * 9000.0 + 1000.0) / static_cast<double>(sampleRate);
    s.phaseStep = static_cast<double>(param[kSpeed]) + 0.06;
    // The modulated reads stay within the lines' spare room only for vibrato up to 1.
    s.depth = (std::pow(unitRange(param[kVibrato]), 3) + 0.027) * 100.0;
    // Squaring gives small rooms more of the control's travel: 0.5 gives 32.5, not the midpoint
    // 55.
    s.size = std::pow(unitRange(param[kRmSize]), 2) * 90.0 + 10.0;
    // Falls from 0.885 at size 10 to 0.255 at size 100, so larger rooms lean more on the
    // interpolated read.
    s.hold = 0.955 - s.size * 0.007;
    // The cube keeps the sign and flattens the middle: 0.5 gives no crossing, 0.75 only 0.0625, 1
    // the full 0.5.
    s.flav = std::pow((unitRange(param[kFlavor]) - 0.5) * 2.0, 3) * 0.5;
    const double absFlav = std::fabs(s.flav);
    // At 0.5 each feedback matrix would return as much energy as it takes in; the factors here
    // keep the gain below that, so tails decay.
    s.gain =
        (1.0 - std::pow(1.0 - (0.82 - (static_cast<double>(param[kDamping]) * 0.5 + s.size * 0.002)), 4)) *
        (0.5 - absFlav * 0.031);
    s.wet = static_cast<double>(param[kDryWet]);
    // Full flavour either way shortens the pre-delay from 29 times the size to once the size: 2900
    // samples to 100 in the largest room.
    s.lastPosM = truncateToInt(s.size * 29.0 - s.size * 56.0 * absFlav);
    // Must precede the frames, which read the line lengths and filter coefficients set here.
    network.beginBlock(s);

    network.processBlock<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR);
}

template void SkifazzSnaerk::processSamples<float>(float**, float**, int32);
template void SkifazzSnaerk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SkifazzSnaerk
