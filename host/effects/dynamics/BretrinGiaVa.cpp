#include "BretrinGiaVa.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::BretrinGiaVa
{
TAVIR_REGISTER_EFFECT(BretrinGiaVa, dynamics::kDynamicsCategory, 187, false,
                      "BretrinGiaVa is some of the dynamics for GriasoxT.", "2024-05-25",
                      {"Recommended", "Latest"})

namespace
{
struct Band
{
    double threshold;
    double attack;
    double release;
    double level;
};

Band bandOf(double th, double attack, double release, double level, double os)
{
    return {std::pow(th, 4), 1.0 / dynamics::leastOneSample((std::pow(attack, 3) * 5000.0 + 500.0) * os),
            1.0 / dynamics::leastOneSample((std::pow(release, 5) * 50000.0 + 500.0) * os),
            std::pow(level * 2.0, 3)};
}
} // namespace

template <typename T> void BretrinGiaVa::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The whole block in the AVX forms where the processor has them, its values and states
    // in the loop's own locals, out of reach of the outputs' stores, so that they stay in
    // registers.
    inWideLanesWherePresent(
        [&]
        {
            const double os = overallScale(sampleRate);
            const auto p = [this](int index) { return static_cast<double>(param[index]); };
            const Band fire = bandOf(p(kFireTh), p(kFireAttack), p(kFireRelease), p(kFire), os);
            const Band stone = bandOf(p(kStoneTh), p(kStoneAttack), p(kStoneRelease), p(kStone), os);
            const double r = 1.0 - p(kRange) * p(kRange) / os;
            const double bq = 1.0 - (r * 0.157 + 0.68);
            // At Range 0 the split takes no share of the input, and its predicting memories,
            // left to themselves, held what they had when Range came down to 0: the low band
            // kept an offset of 0.22 after full-scale noise. There they let go, as stopped
            // memories do (StoppedMemory.h); held at 0 from the start they never leave 0.
            const StoppedMemoryRelease stopped = StoppedMemoryRelease::forCoefficient(1.0 - r, sampleRate);
            const double amount = 1.0 - (1.0 - p(kRatio)) * (1.0 - p(kRatio));
            const double fireDry = (1.0 - amount) * std::min(1.0, fire.level);
            const double stoneDry = (1.0 - amount) * std::min(1.0, stone.level);

            // The split memories and the gains stay in registers for the block, both channels
            // side by side.
            SplitPair split = SplitPair::load(splitStateL, splitStateR);
            StereoPair fireGain = pairOf(fireGainL, fireGainR);
            StereoPair stoneGain = pairOf(stoneGainL, stoneGainR);
            // The split's last estimates, in four places in turn: the two older ones it
            // reads are fetched from here rather than moved on in registers, so that the
            // latest one, on which each frame's split waits, keeps a register. Each frame
            // puts the latest (the last frame's) in its place first; before the first frame
            // the places of the two before it hold k[3] and k[6].
            StereoPair recent[4] = {};
            std::size_t latest = 3;
            std::size_t older = 2;
            std::size_t oldest = 1;
            recent[older] = split.k[3];
            recent[oldest] = split.k[6];

            // A fresh instance's gains stand at rest, and its band levels (up to eight times)
            // let the first sound it meets through at full lift until the gains come down,
            // over the attack's thousands of samples: with Fire Th at 0 it started 34 dB
            // above where it goes on. The first block it hears sets each gain where the
            // loudest level of its band in that block puts it instead, the split run ahead
            // over the block on a copy of its memories; while the input is silent the gains
            // make no difference.
            if (!heard && dynamics::peaksOf(inputs, sampleFrames).louder() > dynamics::kHeardLevel)
            {
                SplitPair ahead = split;
                StereoPair aheadRecent[4] = {recent[0], recent[1], recent[2], recent[3]};
                std::size_t aheadLatest = latest;
                std::size_t aheadOlder = older;
                std::size_t aheadOldest = oldest;
                StereoPair highPeak = splat<StereoPair>(0.0);
                StereoPair lowPeak = splat<StereoPair>(0.0);
                for (int32 i = 0; i < sampleFrames; ++i)
                {
                    StereoPair x =
                        pairOf(static_cast<double>(inputs[0][i]), static_cast<double>(inputs[1][i]));
                    if (!std::isfinite(x[0]) || !std::isfinite(x[1])) continue;
                    aheadRecent[aheadLatest] = ahead.k[0];
                    const StereoPair low = splitLowStepWithHistory<StereoPair, true>(
                        ahead.k, aheadRecent[aheadOlder], aheadRecent[aheadOldest], x, r, bq);
                    aheadOldest = aheadOlder;
                    aheadOlder = aheadLatest;
                    aheadLatest = (aheadLatest + 1) & 3;
                    highPeak = pairMax(highPeak, pairMagnitude(x - low));
                    lowPeak = pairMax(lowPeak, pairMagnitude(low));
                }
                const auto atRest = [](double level, double threshold)
                { return level > threshold ? std::clamp(threshold / level, 0.0, 1.0) : 1.0; };
                fireGain = pairOf(atRest(highPeak[0], fire.threshold), atRest(highPeak[1], fire.threshold));
                stoneGain = pairOf(atRest(lowPeak[0], stone.threshold), atRest(lowPeak[1], stone.threshold));
                heard = true;
            }

            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    if (stopped.releases()) [[unlikely]]
                    {
                        for (StereoPair& memory : split.k) stopped.apply(memory);
                        for (StereoPair& memory : recent) stopped.apply(memory);
                    }
                    recent[latest] = split.k[0];
                    const StereoPair low = splitLowStepWithHistory<StereoPair, true>(
                        split.k, recent[older], recent[oldest], x, r, bq);
                    oldest = older;
                    older = latest;
                    latest = (latest + 1) & 3;
                    StereoPair high = x - low;
                    fireGain = dynamics::linkedGainPairStep(fireGain, pairMagnitude(high), fire.threshold,
                                                            fire.attack, fire.release);
                    high *= amount * fireGain * fire.level + fireDry;
                    stoneGain = dynamics::linkedGainPairStep(stoneGain, pairMagnitude(low), stone.threshold,
                                                             stone.attack, stone.release);
                    x = (amount * stoneGain * stone.level + stoneDry) * low + high;
                },
                kSilencingFrame);

            split.k[3] = recent[older];
            split.k[6] = recent[oldest];
            split.store(splitStateL, splitStateR);
            fireGainL = fireGain[0];
            fireGainR = fireGain[1];
            stoneGainL = stoneGain[0];
            stoneGainR = stoneGain[1];
        });
}

template void BretrinGiaVa::processSamples<float>(float**, float**, int32);
template void BretrinGiaVa::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BretrinGiaVa
