#include "Shodwael2.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace taviromnivar::Shodwael2
{
TAVIR_REGISTER_EFFECT(Shodwael2, dynamics::kDynamicsCategory, 181, false,
                      "Shodwael2 is the compressor gate for new Griasox plugins!", "2025-10-04", {})

template <typename T> void Shodwael2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double compAmount = std::pow(1.0 - static_cast<double>(param[kThresh]), 6) * 8.0;
    const double attackRaw = std::pow(1.0 - static_cast<double>(param[kAttack]), 8) / os;
    const double releaseStep =
        std::min(1.0, std::max(0.00001, std::pow(1.0 - static_cast<double>(param[kRelease]), 12) / os -
                                            attackRaw * 0.5));
    const double attackStep = std::min(1.0, std::max(0.0001, attackRaw));
    const double gateThreshold =
        std::pow(std::pow(static_cast<double>(param[kGate]), 4), std::sqrt(compAmount + 1.0));

    // A fresh compressor has heard nothing, and its curves at 0 would let the input through
    // at the full lift (+14 dB at Thresh 0) until the first blocks are in, up to ten
    // samples at the highest rates and a whole block's length with a slow Attack. Its
    // curves start no lower than the level that brings the lift back to unity instead
    // (the blocks in progress too, which the first sample completes), so it starts at the
    // level of its input and moves on from there as the blocks come in. Thresh moved down
    // from 1, where nothing compresses, starts the compression just so: the curves held
    // what came in without the lift, or nothing where the Gate's floor took it, and let
    // the lifted input through 14 dB above what either end held gives.
    const double lift = compAmount > 0.0 ? compAmount * 0.5 + 1.0 : 1.0;
    // Whether the last block lifted, and so compressed: just below Thresh 1 the lift
    // rounds to 1, and nothing is lifted or compressed there either.
    const bool compressedBefore = liftedBy > 1.0;
    // The curves read levels after the lift; a move of Thresh brings what they hold to
    // the new lift.
    if (liftedBy != lift)
    {
        if (liftedBy > 0.0)
        {
            const StereoPair toNewLift = splat<StereoPair>(lift / liftedBy);
            for (BlockHistory* h : {&attack, &release})
            {
                h->newest *= toNewLift;
                h->middle *= toNewLift;
                h->oldest *= toNewLift;
                h->sum *= toNewLift;
            }
            attackPeak *= lift / liftedBy;
        }
        liftedBy = lift;
    }
    if (!compressedBefore && compAmount > 0.0)
    {
        const StereoPair atUnity = splat<StereoPair>((1.0 - 1.0 / lift) / compAmount);
        for (BlockHistory* h : {&attack, &release})
            for (StereoPair* level : {&h->newest, &h->middle, &h->oldest, &h->sum})
                *level = pairMax(*level, atUnity);
    }

    // The state in locals for the block, both channels' levels side by side.
    BlockHistory attackLevels = attack;
    BlockHistory releaseLevels = release;
    double attackAt = attackPhase;
    double peak = attackPeak;
    double releaseAt = releasePhase;
    double gate = gateLevel;
    const bool compressing = compAmount > 0.0;
    const bool gating = gateThreshold > 0.0;
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    // The larger of the two channels' magnitudes, in the first lane.
    const auto louder = [](StereoPair x)
    {
        const StereoPair magnitude = pairMagnitude(x);
        return pairMax(magnitude, StereoPair{magnitude[1], magnitude[0]})[0];
    };

    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    if (louder(x) > releaseStep * gate + gateThreshold)
                        gate = (gate * os * 3.0 + 3.0) * (0.25 / os);
                    else
                        gate = std::max(0.0, gate - releaseStep * releaseStep);
                    if (compressing) x *= compAmount * 0.5 + 1.0;

                    const StereoPair magnitude = pairMagnitude(x);
                    attackAt += attackStep;
                    attackLevels.sum += magnitude * attackStep;
                    peak = std::max(peak, louder(x));
                    if (attackAt > 1.0)
                    {
                        attackAt -= 1.0;
                        if (gateThreshold > peak) attackLevels.sum = splat<StereoPair>(peak / gateThreshold);
                        attackLevels.complete(gateThreshold);
                        peak = 0.0;
                    }

                    releaseLevels.sum += magnitude * releaseStep;
                    releaseAt += releaseStep;
                    if (releaseAt > 1.0)
                    {
                        releaseAt -= 1.0;
                        releaseLevels.complete(gateThreshold);
                    }

                    // The curves reach the output only through the compression.
                    if (compressing)
                    {
                        const StereoPair rc = releaseLevels.curve(releaseAt);
                        const StereoPair ac = attackLevels.curve(attackAt);
                        StereoPair p = pairMax(rc, ac);
                        p = p > zero ? one / p : p;
                        const StereoPair q = (p * ac - p * rc + 1.0) * 0.5;
                        const StereoPair r = pairMin(one, ((1.0 - q) * rc + q * ac) * compAmount);
                        x *= 1.0 - r;
                    }

                    if (gate < 1.0 && gating) x *= gate;
                },
                kSilencingFrame);
        });

    attack = attackLevels;
    release = releaseLevels;
    attackPhase = attackAt;
    attackPeak = peak;
    releasePhase = releaseAt;
    gateLevel = gate;
}

template void Shodwael2::processSamples<float>(float**, float**, int32);
template void Shodwael2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shodwael2
