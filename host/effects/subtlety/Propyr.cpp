#include "Propyr.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::Propyr
{
TAVIR_REGISTER_EFFECT(Propyr, subtlety::kSubtletyCategory, 413, true,
                      "Propyr models the types of distortion you'll find in transformers.", "2022-11-21", {})

namespace
{
constexpr double kBandQ = 0.023;
constexpr int kState1 = 7;
constexpr int kState2 = 8;
} // namespace

template <typename T> void Propyr::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double dist = std::max(0.001, 1.0 - std::pow(static_cast<double>(param[kSaturat]), 2));
    const double frequency = subtlety::kPropyrBandCentre / static_cast<double>(sampleRate);
    subtlety::designBandPass(bandL, frequency, kBandQ);
    subtlety::designBandPass(bandR, frequency, kBandQ);
    const double bias = static_cast<double>(param[kCoreDc]) * 2.0 - 1.0;
    const double biasSine = std::sin(bias);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane of a register pair from the guard to the
    // dither: the band-pass step of bandPassStep lane by lane, its states held in registers
    // for the block, within the frames' function, in the AVX forms where the processor has
    // them.
    inWideLanesWherePresent(
        [&]
        {
            const auto cell = [&](int i) { return pairOf(bandL[i], bandR[i]); };
            const StereoPair a0 = cell(subtlety::kBiquadA0);
            const StereoPair a2 = cell(subtlety::kBiquadA2);
            const StereoPair b1 = cell(subtlety::kBiquadB1);
            const StereoPair b2 = cell(subtlety::kBiquadB2);
            StereoPair s1 = cell(kState1);
            StereoPair s2 = cell(kState2);
            const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
            const StereoPair zero = splat<StereoPair>(0.0);

            const auto steps = [&](StereoPair& frame)
            {
                const StereoPair x = frame;
                const StereoPair bp = a0 * x + s1;
                s1 = s2 - b1 * bp;
                s2 = a2 * x - b2 * bp;
                // A non-finite result leaves the states at rest.
                const auto finite = pairMagnitude(bp) <= largest;
                s1 = finite ? s1 : zero;
                s2 = finite ? s2 : zero;

                const StereoPair v = (x - bp) / dist + bias;
                StereoPair y = (pairOf(std::sin(v[0]), std::sin(v[1])) - biasSine) * dist + bp;
                if (wet != 1.0) y = (1.0 - wet) * x + y * wet;
                frame = y;
            };
            // The seeds carried as unsigned lanes, one copy of them across the sines' calls.
            processFramePairs<T, decltype(steps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                              ditherSeedR, steps);

            bandL[kState1] = s1[0];
            bandR[kState1] = s1[1];
            bandL[kState2] = s2[0];
            bandR[kState2] = s2[1];
        });
}

template void Propyr::processSamples<float>(float**, float**, int32);
template void Propyr::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Propyr
