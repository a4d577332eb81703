#include "ShianeskGrindDriarPrushalm.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace taviromnivar::ShianeskGrindDriarPrushalm
{
TAVIR_REGISTER_EFFECT(ShianeskGrindDriarPrushalm, dithers::kNoiseCategory, 320, true,
                      "ShianeskGrindDriarPrushalm is a deep noise tone source.", "2022-11-21", {"Latest"})

namespace
{
constexpr int32 kFirstModuli[kAlgorithms] = {11,  23,  37,  43,  59,  67,  79,   113,  131,
                                             173, 191, 233, 311, 541, 719, 1151, 11517};
constexpr int32 kSecondModuli[kAlgorithms] = {1, 2, 3, 4, 5, 6, 7, 11, 13, 17, 19, 23, 31, 53, 71, 113, 1151};

} // namespace

template <typename T>
void ShianeskGrindDriarPrushalm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double filter = static_cast<double>(param[kFilter]);
    const double u = inlineFmin(1.0, std::pow(filter * 0.89 + 0.1, 3.0));
    const double v = 1.0 - u;
    const double d = (1.0 - filter) * 9.0 + 1.0;
    dithers::staircase(d, distanceCoefficients, kDistanceTaps);
    for (int t = 0; t < kDistanceTaps; ++t) distanceCoefficients[t] /= inlineFmax(d, 1.0);
    const int32 a = truncateToInt(std::floor(static_cast<double>(param[kAlgorithm]) * 16.9));
    const int row = std::clamp(a, 0, kAlgorithms - 1);
    const int32 m1 = kFirstModuli[row];
    const int32 m2 = kSecondModuli[row];
    if (a != lastAlgorithm)
    {
        // Each algorithm starts from silence; the directions and the counter run on.
        left = Channel{0.0, 0.0, 0.0, left.direction, {}};
        right = Channel{0.0, 0.0, 0.0, right.direction, {}};
        lastAlgorithm = a;
        // The interval under way runs on too, but no longer than the new algorithm's own
        // can be: its gain is set for walks re-aimed within m2 samples, and one left by
        // a slower algorithm (up to 1150 samples) let the walk wander some 20 dB above
        // what either algorithm gives.
        countdown = std::min(countdown, m2 - 1);
    }
    const double gain = 0.1 * v / std::sqrt(static_cast<double>(m2));
    // Near the top of Filter the smoothers follow the walk closely and the gain is small;
    // near the bottom they take its average and the gain is up to 33 times larger. Moved
    // down, they still held the walk's last values, which the larger gain let out some 20
    // dB above what either end held gives (-28 dBFS against -51 from Filter 1 to 0 at
    // algorithm 14). Where the gain rises, what the smoothers and the box filter hold is
    // brought down by the same ratio, so the output goes on from where it was and settles
    // to the new setting at the smoothers' pace; a move the other way only lowers it, and
    // at a setting held from the start nothing changes.
    if (smoothedGain > 0.0 && gain > smoothedGain)
    {
        const double toNewGain = smoothedGain / gain;
        for (Channel* ch : {&left, &right})
        {
            ch->smoothA *= toNewGain;
            ch->smoothB *= toNewGain;
            for (double& held : ch->distance) held *= toNewGain;
        }
    }
    smoothedGain = gain;

    // Both channels side by side, one lane each: the walks, the smoothers and the box
    // filters' histories in pairs, the intervals' state in locals, for the block (the histories in a ring of
    // twice their length, each value stored twice, so that from the newest one on the taps lie side by side),
    // the directions as lane masks.
    // In the AVX forms where the processor has them, the block's state within the frames'
    // function.
    inWideLanesWherePresent(
        [&]
        {
            StereoPair noise = pairOf(left.noise, right.noise);
            StereoPair smoothA = pairOf(left.smoothA, right.smoothA);
            StereoPair smoothB = pairOf(left.smoothB, right.smoothB);
            const auto laneMask = [](bool l, bool r)
            { return _mm_castsi128_pd(_mm_set_epi64x(r ? -1 : 0, l ? -1 : 0)); };
            __m128d direction = laneMask(left.direction, right.direction);
            const __m128d allLanes = laneMask(true, true);
            std::array<StereoPair, 2 * kDistanceTaps> ring;
            std::array<StereoPair, kDistanceTaps> weights;
            for (std::size_t t = 0; t < kDistanceTaps; ++t)
            {
                ring[t] = ring[t + kDistanceTaps] = pairOf(left.distance[t], right.distance[t]);
                weights[t] = splat<StereoPair>(distanceCoefficients[t]);
            }
            std::size_t newest = 0;
            int32 counter = position;
            int32 framesLeft = countdown;
            bool alternating = alternate;
            // The moduli hold for the block: their remainders come without the divider.
            const dithers::RemainderBy byFirst(m1);
            const dithers::RemainderBy bySecond(m2);

            // The generator never reads its input, and nothing guards it.
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    if (--framesLeft < 0)
                    {
                        const int32 p = dithers::nextInterval(counter);
                        if (m2 == 1)
                        {
                            // A remainder by 1 is 0, whatever the chain before it gives.
                            framesLeft = 0;
                        }
                        else
                        {
                            const int32 x1 = dithers::squareMod(p, 170003);
                            const int32 x2 = dithers::squareMod(x1, 17011);
                            const int32 x3 = dithers::squareMod(x2, 1709);
                            const int32 x4 = dithers::squareMod(x3, byFirst);
                            framesLeft = dithers::squareMod(x4, bySecond);
                        }
                        direction = _mm_cmplt_pd(noise, _mm_setzero_pd());
                    }
                    const StereoPair step = dithers::fraction(ditherSeedL, ditherSeedR);
                    noise = chooseLanes(direction, noise + step, noise - step);
                    StereoPair& smooth = alternating ? smoothA : smoothB;
                    smooth = v * smooth + noise * u;
                    direction = _mm_xor_pd(direction, allLanes);
                    alternating = !alternating;
                    newest = newest == 0 ? kDistanceTaps - 1 : newest - 1;
                    ring[newest] = ring[newest + kDistanceTaps] = smooth;
                    StereoPair sum = splat<StereoPair>(0.0);
                    for (std::size_t t = 0; t < kDistanceTaps; ++t) sum += weights[t] * ring[newest + t];
                    const StereoPair out = sum * gain;
                    sampleL = out[0];
                    sampleR = out[1];
                },
                kUnguardedFrame);
            position = counter;
            countdown = framesLeft;
            alternate = alternating;
            left.noise = noise[0];
            right.noise = noise[1];
            left.smoothA = smoothA[0];
            right.smoothA = smoothA[1];
            left.smoothB = smoothB[0];
            right.smoothB = smoothB[1];
            const int directions = _mm_movemask_pd(direction);
            left.direction = (directions & 1) != 0;
            right.direction = (directions & 2) != 0;
            for (std::size_t t = 0; t < kDistanceTaps; ++t)
            {
                left.distance[t] = ring[newest + t][0];
                right.distance[t] = ring[newest + t][1];
            }
        });
}

template void ShianeskGrindDriarPrushalm::processSamples<float>(float**, float**, int32);
template void ShianeskGrindDriarPrushalm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShianeskGrindDriarPrushalm
