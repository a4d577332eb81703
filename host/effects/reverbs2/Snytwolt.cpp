/*
 * Derives the matrix network's settings from two controls at the start of each block, then lets
 * the network process the block with them.
 */
#include "Snytwolt.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Snytwolt
{
TAVIR_REGISTER_EFFECT(Snytwolt, reverbs2::kReverbCategory, 365, true,
                      "Snytwolt is simplified and tuned SkifazzSnaerk, adjusting everything for each optimum "
                      "verb size.",
                      "2022-11-21", {})

template <typename T> void Snytwolt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double big = static_cast<double>(param[kBig]);
    reverbs2::MatrixSettings s;
    // The size stays within the lines for any stored value.
    s.size = std::pow(unitRange(big), 2) * 75.0 + 25.0;
    // A larger size lowers the hold: size 25 gives 0.78, size 100 gives 0.255.
    s.hold = 0.955 - s.size * 0.007;
    // The fourth power flattens the rise of the gain near its 0.5 ceiling: Big at 0, 0.5 and 1
    // gives about 0.126, 0.427 and 0.490.
    s.gain = (1.0 - std::pow(1.0 - (0.82 - ((1.0 - big) * 0.7 + s.size * 0.002)), 4)) * 0.5;
    s.lastPosM = truncateToInt(s.size * 29.0);
    s.cutoff = (10000.0 - big * static_cast<double>(param[kWet]) * 3000.0) / static_cast<double>(sampleRate);
    s.phaseStep = 0.1;
    s.depth = 7.0;
    s.flav = 0.0;
    s.wet = static_cast<double>(param[kWet]);
    network.beginBlock(s);

    network.processBlock<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR);
}

template void Snytwolt::processSamples<float>(float**, float**, int32);
template void Snytwolt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snytwolt
