/*
 * Filters stereo frames with a short kernel that is kept between blocks. Each block turns the
 * controls into a tap spacing, a tap count and gains, rebuilds the kernel if needed, then picks
 * the loop compiled for that spacing. Every frame enters the ring before the convolution reads it,
 * and the ring and its position carry over to the next block.
 */
#include "SvendBT2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

#include <type_traits>

namespace taviromnivar::SvendBT2
{
int32 tapSpacing(double scale)
{
    return std::clamp(floorToInt(scale), 1, 4);
}

int32 tapCount(double boost)
{
    // A boost of 0 gives 1 tap, 0.25 gives 16 (16.75 truncated) and 1 gives 64.
    return std::clamp(truncateToInt(boost * 63.0 + 1.0), 1, kMostTaps);
}

namespace
{
// Indexed by the spacing, so entry 0 goes unused; three samples together weigh 0.999.
constexpr double kTapShare[5] = {0.0, 1.0, 0.5, 0.333, 0.25};

void buildKernel(double* kernel, int32 taps, double sweep)
{
    for (int32 i = 0; i < taps; ++i)
    {
        const double o = i * sweep;
        const double window = std::sin(static_cast<double>(taps - i) / taps * 1.5707963267948966);
        // Tap 0 comes out as sin(0) = 0. With a spacing above 1 that tap also reaches past n to
        // the oldest positions in the ring, and this zero keeps them out of the sum.
        const double v = o < 0.7853981633974483 ? std::sin(4.0 * o) : std::cos(o);
        kernel[i] = (v * sweep) * window;
    }
}

// The kernel against the ring, both channels side by side: tap i reads the d positions
// from n - d i on, each 2001 places up (see kRingRoom).
template <int32 D> StereoPair convolve(const double* kernel, int32 taps, const StereoPair* history, int32 n)
{
    StereoPair sum = pairOf(0.0, 0.0);
    const StereoPair* newest = history + n + kRingTop;
    for (int32 i = 0; i < taps; ++i)
    {
        const double k = kernel[i];
        const StereoPair* tap = newest - D * i;
        for (int32 j = 0; j < D; ++j)
        {
            if constexpr (D == 1)
                sum += k * tap[j];
            else
                sum += (k * tap[j]) * kTapShare[D];
        }
    }
    return sum;
}
} // namespace

template <typename T> void SvendBT2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 d = tapSpacing(overallScale(sampleRate));
    const double sweep = std::pow(param[kMSweep] + 0.15, 3);
    const double boost = std::pow(static_cast<double>(param[kMBoost]), 2);
    const int32 taps = tapCount(boost);
    // The stored boost starts at -1, which no square equals, so the first block builds the kernel.
    // The tap count follows from boost alone, so its changes are caught here too.
    if (!(sweep == lastSweep) || !(boost == lastBoost))
    {
        buildKernel(kernel, taps, sweep);
        lastSweep = sweep;
        lastBoost = boost;
    }
    // The dry signal stays at full level up to a boost of 0.5, then falls to 0.5 at a boost of 1.
    const double dryGain = 1.5 - boost > 1.0 ? 1.0 : 1.5 - boost;

    // The tap spacing chosen once for the block; each frame's sum waits on the one tap
    // before it, so both channels take their taps side by side.
    const auto run = [&]<int32 D>(std::integral_constant<int32, D>)
    {
        processFramePairs<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair& frame)
            {
                historyPosition = historyPosition + 1;
                if (historyPosition < 1 || historyPosition > kRingTop) historyPosition = 1;
                const int32 n = historyPosition;
                history[n] = frame;
                history[n + kRingTop] = frame;
                frame = convolve<D>(kernel, taps, history, n) * boost + frame * dryGain;
            },
            kSilencingFrame);
    };
    // The spacing is clamped to 1 to 4, so the last branch means exactly 1.
    if (d == 4)
        run(std::integral_constant<int32, 4>{});
    else if (d == 3)
        run(std::integral_constant<int32, 3>{});
    else if (d == 2)
        run(std::integral_constant<int32, 2>{});
    else
        run(std::integral_constant<int32, 1>{});
}

template void SvendBT2::processSamples<float>(float**, float**, int32);
template void SvendBT2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(SvendBT2, kFilterCategory, 269, true, "SvendBT2 is a single, sharp, sonorous mid peak.",
                      "2023-09-17", {"Latest"})
} // namespace taviromnivar::SvendBT2
