/*
 * Rounds each channel to 24 bits with its current uniform value and an older one read from that
 * channel's ring. Both rings share one position, which moves down once per frame after both
 * channels have used it.
 */
#include "KvexZiadriang.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taviromnivar::KvexZiadriang
{
TAVIR_REGISTER_EFFECT(
    KvexZiadriang, dithers::kDithersCategory, 170, true,
    "KvexZiadriang is adjusta-TPDF-dither, like a dither flanger. Can do Jeing and Giask settings.",
    "2022-11-21", {})

void showNode(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(std::floor(value * 100.0f))));
}

template <typename T> void KvexZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double samples = static_cast<double>(param[kNode] * 100.0f);
    // At least 1, because the slot at the position itself is read before this frame's value is
    // written there.
    const int32 delay = std::clamp(truncateToInt(overallScale(sampleRate) * samples), 1, kLongestDelay);
    const bool phaseIn = truncateToInt(std::floor(static_cast<double>(param[kPhase]) * 1.999)) == 1;

    const auto channel = [&](double* ring, uint32 seed, double x)
    {
        const double current = dithers::fraction(seed);
        x = x * dithers::kSteps24 + current;
        const double delayed = ring[ringPosition + delay];
        // With a scaled input of 5.3, a current value of 0.8 and a delayed one of 0.05, "Out"
        // floors 6.05 to 6 and "In" floors 5.15 to 5.
        x = phaseIn ? (x - 1.0) + delayed : x - delayed;
        ring[ringPosition] = current;
        ring[ringPosition + kRingCopy] = current;
        return std::floor(x) * dithers::kStep24;
    };
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // From 2450 the furthest read is entry 4890 and the furthest write 4900, both inside
            // the 5000 entries.
            if (ringPosition < 0 || ringPosition > kRingCopy) ringPosition = kRingCopy;
            sampleL = channel(noiseRingL, ditherSeedL, sampleL);
            sampleR = channel(noiseRingR, ditherSeedR, sampleR);
            --ringPosition;
        },
        kUnditheredFrame);
}

template void KvexZiadriang::processSamples<float>(float**, float**, int32);
template void KvexZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvexZiadriang
