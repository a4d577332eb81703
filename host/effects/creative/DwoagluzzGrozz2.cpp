/*
 * Turns each channel down once its running sum of recent magnitudes exceeds the square root of the
 * window length. In each frame load updates both sums at one shared ring position, the position
 * steps down, and starve then scales the samples by those fresh sums. Rings, sums and position
 * persist across calls.
 */
#include "DwoagluzzGrozz2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::DwoagluzzGrozz2
{
TAVIR_REGISTER_EFFECT(DwoagluzzGrozz2, creative::kEffectsCategory, 238, true,
                      "DwoagluzzGrozz2 is my improved circuit-starve plugin, now with inverse effect!",
                      "2022-11-21", {"Latest"})

namespace
{

void load(double input, double* buffer, double& level, int32 position, int32 window)
{
    buffer[position] = std::fabs(input);
    int32 r = position + window;
    // Position and window are each at most kRingTop, so one subtraction keeps r inside the buffer.
    if (r > kRingTop) r -= kRingTop;
    level = level + buffer[position] - buffer[r];
}

double starve(double input, double& level, double window, double windowRoot, double invWetAmount)
{
    // The limits are written back through the reference, so the next load starts from the bounded
    // sum.
    level = std::min(level, window);
    level = std::max(level, 0.0);
    // The input cancels in input / p, leaving windowRoot / level: a window of 100 starts to starve
    // above a level of 10 and halves the signal at 20.
    double p = level / windowRoot * input;
    // Silence would otherwise divide zero by zero; with p at 1 it stays zero.
    if (p == 0.0) p = 1.0;
    double starveFactor = std::min(input / p, 1.0);
    starveFactor = std::max(starveFactor, 0.0);
    const double removed = input - starveFactor * input;
    // Input 0.8 at factor 0.25 has 0.6 removed: amount 1 gives 0.2, 0 gives 0.8, -1 gives 0.6.
    const double base = invWetAmount < 0.0 ? input * (invWetAmount + 1.0) : input;
    return base - removed * invWetAmount;
}
} // namespace

template <typename T> void DwoagluzzGrozz2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A range typed past 1 would read beyond the ring: the window stays within it.
    const int32 sagWindow = std::clamp(
        1 + truncateToInt(std::pow(static_cast<double>(param[kRange]), 4.0) * 16383.0), 1, kRingTop);
    const double invWetAmount = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    const double window = static_cast<double>(sagWindow);
    const double windowRoot = std::sqrt(window);

    // The running sums would keep an undefined sample for ever: it enters as silence.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            if (sagPosition < 0 || sagPosition > kRingTop) sagPosition = kRingTop;
            load(left, sagBufferL, sagLevelL, sagPosition, sagWindow);
            load(right, sagBufferR, sagLevelR, sagPosition, sagWindow);
            // Steps only after both loads, which must share one position.
            --sagPosition;
            left = starve(left, sagLevelL, window, windowRoot, invWetAmount);
            right = starve(right, sagLevelR, window, windowRoot, invWetAmount);
        },
        kSilencingFrame);
}

template void DwoagluzzGrozz2::processSamples<float>(float**, float**, int32);
template void DwoagluzzGrozz2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DwoagluzzGrozz2
