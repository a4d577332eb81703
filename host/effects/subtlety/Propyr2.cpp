#include "Propyr2.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::Propyr2
{
TAVIR_REGISTER_EFFECT(Propyr2, subtlety::kSubtletyCategory, 408, true,
                      "Propyr2 is a transformer overdrive emulator.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kHighCutTop = 21890.0;
constexpr double kHighCutSpan = 890.0;
constexpr double kHighCutQ = 0.89;
// A filter whose frequency reaches this fraction of the rate is left out.
constexpr double kHighestFraction = 0.49999;
constexpr double kHysteresisFloor = 1.18e-37;
constexpr double kSineLimit = 1.571;
} // namespace

template <typename T> void Propyr2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = static_cast<double>(sampleRate);
    const double dist = std::max(0.0001, std::pow(1.0 - static_cast<double>(param[kSaturate]), 2));
    const double q = std::pow(static_cast<double>(param[kCheapness]), 2) * 0.5 + 0.01;
    subtlety::designBandPass(bandFilter, subtlety::kPropyrBandCentre / rate, q);
    const double follow = q / overallScale(sampleRate);
    subtlety::designLpSection(highCutFilter, (kHighCutTop - q * kHighCutSpan) / rate, kHighCutQ);
    const double wet = static_cast<double>(param[kDryWet]);
    // The low-pass and the hysteresis hold the part outside the band as the drive scaled
    // it. A new "Saturate" carries them to its own drive, so that what they hold leaves at
    // the level it came in at: read at a far lower drive, a held swing of the sine's whole
    // range would come out at full scale.
    const double ratio = driveScale.ratioTo(1.0 / dist);
    if (ratio != 1.0)
    {
        carryScaled(&highCutFilter[subtlety::kBiquadS1L], 4, ratio, std::numeric_limits<double>::max());
        carryScaled(hysteresis, 2, ratio, kSineLimit);
    }
    const bool banded = bandFilter[subtlety::kBiquadFreq] < kHighestFraction;
    const bool highCut = highCutFilter[subtlety::kBiquadFreq] < kHighestFraction;

    // Both channels side by side, one in each lane, the filters' states and the
    // hysteresis held in locals for the block (in the AVX forms where the processor has
    // them); the sines lane by lane.
    const double a0 = bandFilter[subtlety::kBiquadA0];
    const double a2 = bandFilter[subtlety::kBiquadA2];
    const double b1 = bandFilter[subtlety::kBiquadB1];
    const double b2 = bandFilter[subtlety::kBiquadB2];
    StereoPair s1 = pairOf(bandFilter[subtlety::kBiquadS1L], bandFilter[subtlety::kBiquadS1R]);
    StereoPair s2 = pairOf(bandFilter[subtlety::kBiquadS2L], bandFilter[subtlety::kBiquadS2R]);
    subtlety::biquadStagePair highCutPair(highCutFilter);
    StereoPair h = pairOf(hysteresis[0], hysteresis[1]);
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair lowest = splat<StereoPair>(-kSineLimit);
    const StereoPair highest = splat<StereoPair>(kSineLimit);
    // std::min(std::max(v, -kSineLimit), kSineLimit), with their choices for a NaN.
    const auto limited = [&](StereoPair v)
    {
        const StereoPair raised = v < lowest ? lowest : v;
        return highest < raised ? highest : raised;
    };

    processFramePairsInWideLanes<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const StereoPair x = frame;
            StereoPair bp = x;
            if (banded)
            {
                // The band-pass step without its a1 term; a non-finite result leaves the
                // lane's states at rest.
                bp = a0 * x + s1;
                s1 = s2 - b1 * bp;
                s2 = a2 * x - b2 * bp;
                const auto finite =
                    pairMagnitude(bp) <= splat<StereoPair>(std::numeric_limits<double>::max());
                if (anyLane(~finite)) [[unlikely]]
                {
                    s1 = finite ? s1 : zero;
                    s2 = finite ? s2 : zero;
                }
            }
            StereoPair v = (x - bp) / dist;
            if (highCut) v = highCutPair.step(v);
            onePoleToward(h, v, follow);
            const auto resting = pairMagnitude(h) < splat<StereoPair>(kHysteresisFloor);
            h = resting ? zero : h;
            v = resting ? v : v - h;
            const StereoPair vc = limited(v);
            // A non-finite sample would hold the hysteresis at NaN for good.
            h = pairFiniteOrZero(limited(h));
            StereoPair y =
                bp +
                (pairOf(std::sin(vc[0]), std::sin(vc[1])) - pairOf(std::sin(h[0]), std::sin(h[1]))) * dist;
            if (wet != 1.0) y = (1.0 - wet) * x + y * wet;
            frame = y;
        });

    bandFilter[subtlety::kBiquadS1L] = s1[0];
    bandFilter[subtlety::kBiquadS1R] = s1[1];
    bandFilter[subtlety::kBiquadS2L] = s2[0];
    bandFilter[subtlety::kBiquadS2R] = s2[1];
    highCutPair.storeTo(highCutFilter);
    hysteresis[0] = h[0];
    hysteresis[1] = h[1];
}

template void Propyr2::processSamples<float>(float**, float**, int32);
template void Propyr2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Propyr2
