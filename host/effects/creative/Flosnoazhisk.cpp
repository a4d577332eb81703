#include "Flosnoazhisk.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Flosnoazhisk
{
TAVIR_REGISTER_EFFECT(Flosnoazhisk, creative::kEffectsCategory, 240, true,
                      "Flosnoazhisk is Tavirro Anti-Soothe, a strange tone intensifier and balancer.",
                      "2022-11-21", {"Latest"})

namespace
{
constexpr double kLowestLevel = 0.00125;
constexpr double kRestLevel = 0.6180339887498949;

// Both channels run side by side in the two lanes of pairs, each lane with the operations
// of one channel; where a channel takes one side of a test, each lane computes both sides
// and keeps the one its own test picks.

// Each lane's pick of a or b by its own test; where both lanes' tests agree (as they do
// for long stretches) a branch picks, so that the next step need not wait for the test.
template <class LaneTest> StereoPair pickByTest(LaneTest test, StereoPair a, StereoPair b)
{
    const int lanes = _mm_movemask_pd(reinterpret_cast<__m128d>(test));
    if (lanes == 3) return a;
    if (lanes == 0) return b;
    return test ? a : b;
}

// Both channels' steering.
struct BalancePair
{
    StereoPair gain[3];
    StereoPair env[3];
    StereoPair balanceRate;

    BalancePair(const BalanceChannel& l, const BalanceChannel& r)
        : balanceRate(pairOf(l.balanceRate, r.balanceRate))
    {
        for (int b = 0; b < 3; ++b)
        {
            gain[b] = pairOf(l.gain[b], r.gain[b]);
            env[b] = pairOf(l.env[b], r.env[b]);
        }
    }

    void clampLevels()
    {
        const StereoPair lowest = splat<StereoPair>(kLowestLevel);
        const StereoPair one = splat<StereoPair>(1.0);
        for (auto& g : gain)
        {
            if (anyLane(g > one) || anyLane(g < lowest)) [[unlikely]]
            {
                const StereoPair belowOne = g > one ? one : g;
                g = g < lowest ? lowest : belowOne;
            }
        }
    }

    // The steering on the three band outputs y; returns the steered sum before the output
    // gain.
    StereoPair balance(const StereoPair (&y)[3], double c)
    {
        StereoPair w[3];
        for (int b = 0; b < 3; ++b) w[b] = y[b] * gain[b];
        const StereoPair rate = balanceRate;
        for (int b = 0; b < 3; ++b)
        {
            // std::max(env, |w|): |w| where env < |w|, env otherwise.
            const StereoPair level = pairMagnitude(w[b]);
            env[b] = env[b] < level ? level : env[b];
            env[b] = pickByTest(env[b] > rate, env[b] - rate, env[b]);
        }
        // std::max of the three: the first, replaced by each later one that is larger.
        StereoPair spread = pairMagnitude(env[0] - env[1]);
        const StereoPair spread02 = pairMagnitude(env[0] - env[2]);
        spread = pickByTest(spread < spread02, spread02, spread);
        const StereoPair spread12 = pairMagnitude(env[1] - env[2]);
        spread = pickByTest(spread < spread12, spread12, spread);
        balanceRate = balanceRate * (1.0 - c) + (1.0 + spread) * 0.0001 * c;
        const StereoPair r = balanceRate;
        // Each pair: the stronger band down, the weaker up.
        const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& pair : pairs)
        {
            const auto stronger = env[pair[0]] > env[pair[1]];
            gain[pair[0]] = pickByTest(stronger, gain[pair[0]] - r, gain[pair[0]] + r);
            gain[pair[1]] = pickByTest(stronger, gain[pair[1]] + r, gain[pair[1]] - r);
        }
        const StereoPair rest = splat<StereoPair>(kRestLevel);
        for (int b = 2; b >= 0; --b)
            gain[b] = pickByTest(gain[b] > rest, gain[b] - r * 0.001, gain[b] + r * 0.001);
        return w[1] + w[0] + w[2];
    }

    void storeTo(BalanceChannel& l, BalanceChannel& r) const
    {
        for (int b = 0; b < 3; ++b)
        {
            l.gain[b] = gain[b][0];
            r.gain[b] = gain[b][1];
            l.env[b] = env[b][0];
            r.env[b] = env[b][1];
        }
        l.balanceRate = balanceRate[0];
        r.balanceRate = balanceRate[1];
    }
};
} // namespace

// A band whose tuning changes takes its steered level along as what it gives: its level is
// scaled by what the old tuning gave white noise against what the new one gives, the
// output gain included. Left as it was, a band tuned near DC, which gives almost nothing
// there and is steered up to the top, came out at that level at the top of the band and
// stayed far above the others for as long as the slow steering took to turn it down (from
// random settings some 14 to 19 dB above either tuning held).
void Flosnoazhisk::carryBandLevel(int band, const BiquadCoefficients& before, const BiquadCoefficients& after,
                                  double mBefore, double m)
{
    if (sameCoefficients(before, after)) return;
    const double gave = transposedOutputSpreadOf(before) * mBefore;
    const double gives = transposedOutputSpreadOf(after) * m;
    if (!(gave > 0.0) || !(gives > 0.0)) return;
    const double ratio = gave / gives;
    if (!std::isfinite(ratio)) return;
    BalanceChannel* const channels[2] = {&channelL, &channelR};
    for (BalanceChannel* channel : channels)
        channel->gain[band] = std::clamp(channel->gain[band] * ratio, kLowestLevel, 1.0);
}

template <typename T> void Flosnoazhisk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double c = 0.00005 / scale;
    const double exponent = 3.0 * std::cbrt(scale);
    const double q = std::pow(static_cast<double>(param[kResonan]), 3.0) * 8.0 + 0.33;
    const double m = std::sqrt(q);
    // The output gain in force until now: the first band's Q is the resonance itself.
    const double mBefore = std::sqrt(stage[0].q);
    for (int b = 0; b < 3; ++b)
    {
        const double f = std::max(std::pow(static_cast<double>(param[kNarrow + b]), exponent) * 0.42, 0.0001);
        // A new tuning takes what the band holds along with it: rung through a band moved
        // from near the top to near DC, the old states would come out some 40 dB above
        // either tuning.
        const BiquadCoefficients before = stage[b].coefficients();
        stage[b].setBandPass(f, q * std::pow(0.5, b));
        carryTransposedState(before, stage[b].coefficients(), stage[b].left1, stage[b].left2);
        carryTransposedState(before, stage[b].coefficients(), stage[b].right1, stage[b].right2);
        carryBandLevel(b, before, stage[b].coefficients(), mBefore, m);
    }
    const double wet = static_cast<double>(param[kDryWet]);

    PairedBiquadStage bands[3] = {PairedBiquadStage(stage[0]), PairedBiquadStage(stage[1]),
                                  PairedBiquadStage(stage[2])};
    BalancePair steering(channelL, channelR);
    // An infinite sample would hold an envelope at infinity, and through it every level
    // undefined, for ever: an undefined or infinite sample enters as silence.
    // The frames are read, guarded and dithered as pairs too, in the AVX forms where the
    // processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame, StereoPair raw)
                {
                    const StereoPair x = frame;
                    StereoPair y[3];
                    for (int b = 0; b < 3; ++b)
                    {
                        y[b] = bands[b].pass(x);
                        // An undefined sample would stay in the filter for ever.
                        bands[b].clearIfNonFinite();
                    }
                    steering.clampLevels();
                    StereoPair out = steering.balance(y, c) * m;
                    if (wet != 1.0) out = (1.0 - wet) * raw + out * wet;
                    frame = out;
                },
                kSilencingFrame);
        });
    for (int b = 0; b < 3; ++b) bands[b].storeTo(stage[b]);
    steering.storeTo(channelL, channelR);
}

template void Flosnoazhisk::processSamples<float>(float**, float**, int32);
template void Flosnoazhisk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flosnoazhisk
