#include "DwoagluzzGrozz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::DwoagluzzGrozz
{
TAVIR_REGISTER_EFFECT(DwoagluzzGrozz, creative::kEffectsCategory, 239, true,
                      "DwoagluzzGrozz is for emulating power supply limitations in analog modeling.",
                      "2022-11-21", {})

namespace
{
// The sag of both channels side by side, one in each lane, each lane with the operations
// of its channel (each channel's ring in its own lane); the sine or cosine lane by lane.
[[gnu::always_inline]] inline StereoPair sag(StereoPair input, StereoPair* ring, StereoPair& level,
                                             int32 position, double depthGain, int32 window)
{
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair a = pairMagnitude(input);
    const StereoPair scaled = a * depthGain;
    ring[position] = scaled;
    ring[position + kRingTop] = scaled;
    const double w = static_cast<double>(window);
    const StereoPair leaving = ring[position + window];
    level = level + scaled / w - leaving / w - 0.000001;
    level = level < zero ? zero : level;
    const auto over = level > one;
    const StereoPair m = over ? 1.0 - (level - 1.0) : one;
    level = over ? one : level;
    const StereoPair half = splat<StereoPair>(0.5);
    const StereoPair sagGain = half < m ? m : half; // std::max(0.5, m)
    const StereoPair quarterTurn = splat<StereoPair>(1.57079633);
    const StereoPair t = quarterTurn < a ? quarterTurn : a; // std::min(a, 1.57079633)
    const StereoPair sagBias = (1.0 - level) * 2.0 - 1.0;
    const StereoPair k = pairMagnitude(sagBias);
    const auto curve = [](double bias, double angle)
    { return bias > 0.0 ? std::sin(angle) : 1.0 - std::cos(angle); };
    // The angle is a magnitude: both channels at the same level (a centred sound, or one
    // the other's negative) on the same side of the bias take the same curve of it.
    const double curveL = curve(sagBias[0], t[0]);
    const bool sameSide = (sagBias[1] > 0.0) == (sagBias[0] > 0.0);
    const double curveR = sameSide && std::bit_cast<std::uint64_t>(t[1]) == std::bit_cast<std::uint64_t>(t[0])
                              ? curveL
                              : curve(sagBias[1], t[1]);
    const StereoPair c = pairOf(curveL, curveR);
    const StereoPair rising = sagGain * (c * k + (1.0 - k) * input);
    const StereoPair falling = sagGain * ((1.0 - k) * input - c * k);
    return input > zero ? rising : falling;
}
} // namespace

template <typename T> void DwoagluzzGrozz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double depthGain = std::pow(static_cast<double>(param[kDepth]), 5.0) * 80.0;
    const double speed = static_cast<double>(param[kSpeed]);
    // A speed typed past 1 would read beyond the ring: the window stays within it.
    const int32 sagWindow = std::clamp(1 + truncateToInt(speed * speed * 3900.0), 1, kLongestWindow);

    // Both channels side by side, one in each lane, the levels and the ring position held
    // in locals for the block. The running sums would keep an undefined sample for ever:
    // it enters as silence.
    inWideLanesWherePresent(
        [&]
        {
            StereoPair level = pairOf(sagLevelL, sagLevelR);
            int32 position = sagPosition;
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame)
                {
                    if (position < 0 || position > kRingTop) position = kRingTop;
                    frame = sag(frame, sagRing, level, position, depthGain, sagWindow);
                    --position;
                },
                kSilencingFrame);
            sagLevelL = level[0];
            sagLevelR = level[1];
            sagPosition = position;
        });
}

template void DwoagluzzGrozz::processSamples<float>(float**, float**, int32);
template void DwoagluzzGrozz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DwoagluzzGrozz
