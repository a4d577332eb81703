/*
 * Reshapes each sample from the two channels' current magnitudes, mixing it with a common value by
 * weights that add up to 1. The controls are turned into an offset and the weights once per block.
 */
#include "GeshongDweizz.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::GeshongDweizz
{
TAVIR_REGISTER_EFFECT(GeshongDweizz, stereobass::kStereoCategory, 388, false,
                      "GeshongDweizz is a strange grungy stereo widener.", "2025-02-16", {"Latest"})

namespace
{
// The common value of one channel: x its own sample, own and other the two magnitudes
// with the offset added.
double commonValue(double x, double own, double other, double a)
{
    // sqrt(other / own) * own is the square root of own * other. With a at 0.3, samples of 0.5 and
    // 0.5 give 0.59 - 0.3 = 0.29, while 0.5 against silence gives about 0.23 - 0.3, held at 0.
    if (x > 0.0) return std::max(std::sqrt(other / own) * own - a, 0.0);
    if (x < 0.0) return std::min(a - std::sqrt(other / own) * own, 0.0);
    // A zero sample has no sign to give, and with an offset of 0 it would make own a zero divisor
    // above.
    return 0.0;
}
} // namespace

template <typename T> void GeshongDweizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = 0.3 - static_cast<double>(param[kSoar]) * 0.3;
    const double offset = a * a;
    // Runs from 0.5 down to -0.5, with 0 at the control's middle, where the input passes
    // unchanged. At -0.5, two samples of 0.5 with Soar at 0 become 0.75 - 0.145 = 0.605.
    const double b = -(static_cast<double>(param[kUnWide]) - 0.5);
    const double keep = 1.0 - b;

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double g = std::fabs(left) + offset;
                                     const double h = std::fabs(right) + offset;
                                     const double cl = commonValue(left, g, h, a);
                                     const double cr = commonValue(right, h, g, a);
                                     left = keep * left + cl * b;
                                     right = keep * right + cr * b;
                                 });
}

template void GeshongDweizz::processSamples<float>(float**, float**, int32);
template void GeshongDweizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeshongDweizz
