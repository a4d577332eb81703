#include "ShoakSkifazz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <array>
#include <utility>

namespace taviromnivar::ShoakSkifazz
{
using namespace equalisers;

// A depth typed beyond 1 would ask for more passes than there are histories; the count
// stays within 1 to 11.
int32 passCountFor(double poles)
{
    return std::clamp(floorToInt(poles) + 1, 1, kMaxPasses);
}

template <typename T> void ShoakSkifazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double taps = tapsShown(param[kDesolt]);
    const int32 tapCount = std::min(9, averagingWeights(taps, razodas, 11));
    const double divisor = std::max(1.0, taps);
    for (int32 k = 0; k < tapCount; ++k) razodas[k] /= divisor;
    const double poles = tapsShown(param[kDepth]);
    const double polesFraction = poles - std::floor(poles);
    const int32 passCount = passCountFor(poles);
    const double wetGain = 2.0 * static_cast<double>(param[kInvWet]) - 1.0;

    // Both channels side by side, one lane each: every pass shifts its history and averages
    // it, the operations of each channel in its lane. The weights are the frame loop's own
    // copies and their count a constant of the loop, so that the shifts and sums unroll and
    // the stores to the histories leave the settings in registers. The frames are read,
    // guarded and dithered as pairs, and the whole block takes the AVX forms where the
    // processor has them.
    // A tap count of 0 to 9.
    const auto run = [&]<int32 Taps>(std::integral_constant<int32, Taps>)
    {
        std::array<double, Taps> weights{};
        std::copy(razodas, razodas + Taps, weights.begin());
        StereoPair(&history)[11][11] = matrix;
        processFramePairsInWideLanes<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&history, weights, passCount, polesFraction, wetGain](StereoPair& in)
            {
                StereoPair signal = in;
                StereoPair previous = {};
                for (int32 i = 0; i < passCount; ++i)
                {
                    for (int32 k = Taps; k >= 0; --k) history[k + 1][i] = history[k][i];
                    history[0][i] = signal;
                    previous = signal;
                    signal = StereoPair{};
                    for (int32 k = 0; k < Taps; ++k)
                        signal += weights[static_cast<std::size_t>(k)] * history[k][i];
                }
                in = ((1.0 - polesFraction) * previous + polesFraction * signal) * wetGain +
                     (1.0 - wetGain) * in;
            });
    };
    [&]<int32... Taps>(std::integer_sequence<int32, Taps...>)
    {
        ((tapCount == Taps ? run(std::integral_constant<int32, Taps>{}) : void()), ...);
    }
    (std::make_integer_sequence<int32, 10>{});
}

template void ShoakSkifazz::processSamples<float>(float**, float**, int32);
template void ShoakSkifazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(ShoakSkifazz, kFilterCategory, 279, true,
                      "ShoakSkifazz turns averaging into a full-featured EQ.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::ShoakSkifazz
