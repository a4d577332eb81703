#include "ZheshisKvoavoubrex.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ZheshisKvoavoubrex
{
TAVIR_REGISTER_EFFECT(ZheshisKvoavoubrex, creative::kEffectsCategory, 227, true,
                      "ZheshisKvoavoubrex is like a Tube Screamer voicing without the squishiness and "
                      "indistinctness.",
                      "2022-11-21", {"Latest"})

namespace
{
struct Rates
{
    double stepA;
    double stepB;
    double slewRateA;
    double slewRateB;
};

// Both channels' states side by side, the left in the low lane, held for a block.
struct PairedVoicing
{
    StereoPair slewA;
    StereoPair slewB;
    StereoPair poleA[2];
    StereoPair poleB[2];
};

// Each lane moves from prev towards target by at most rate.
StereoPair slewLimit(StereoPair target, StereoPair prev, double rate)
{
    const StereoPair diff = target - prev;
    const StereoPair most = splat<StereoPair>(rate);
    return diff > most ? prev + most : (-diff > most ? prev - most : target);
}

// The voicing of both channels, each lane with its channel's operations: two one-poles
// whose shares follow the level, their high-passed outputs slew-limited and summed.
StereoPair voice(StereoPair x, PairedVoicing& ch, bool poleFlip, const Rates& r)
{
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const int active = poleFlip ? 0 : 1;
    const StereoPair d = 2.0 * x;
    // std::min(std::max(v, 0), 1) in each lane.
    const StereoPair kA =
        pairMin(pairMax(0.6666666667000001 - (1.0 - pairMagnitude(d)) * 0.3333333333, zero), one) * r.stepA;
    StereoPair& stateA = ch.poleA[active];
    onePoleToward(stateA, d, kA);
    const StereoPair hpA = d - stateA;
    const StereoPair kB =
        pairMin(pairMax(pairMagnitude(x) * 0.6666666666 + 0.33333333340000004, zero), one) * r.stepB;
    StereoPair& stateB = ch.poleB[active];
    onePoleToward(stateB, x, kB);
    const StereoPair hpB = x - stateB;
    // An undefined sample would stay in a filter state for ever.
    stateA = pairFiniteOrZero(stateA);
    stateB = pairFiniteOrZero(stateB);
    ch.slewA = slewLimit(hpA, ch.slewA, r.slewRateA);
    ch.slewB = slewLimit(hpB, ch.slewB, r.slewRateB);
    return ch.slewB + ch.slewA;
}
} // namespace

template <typename T> void ZheshisKvoavoubrex::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const Rates rates{(0.287496 / scale) * 2.0, (0.085184 / scale) * 2.0, 0.0081 / scale, 0.0256 / scale};

    // Both channels side by side, their states in pairs for the block.
    PairedVoicing voicing{
        pairOf(channelL.slewA, channelR.slewA),
        pairOf(channelL.slewB, channelR.slewB),
        {pairOf(channelL.poleA[0], channelR.poleA[0]), pairOf(channelL.poleA[1], channelR.poleA[1])},
        {pairOf(channelL.poleB[0], channelR.poleB[0]), pairOf(channelL.poleB[1], channelR.poleB[1])}};
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        frame = voice(frame, voicing, poleFlip, rates);
                                        poleFlip = !poleFlip;
                                    });
    VoicingChannel* const channels[] = {&channelL, &channelR};
    for (int lane = 0; lane < 2; ++lane)
    {
        VoicingChannel& ch = *channels[lane];
        ch.slewA = voicing.slewA[lane];
        ch.slewB = voicing.slewB[lane];
        for (int k = 0; k < 2; ++k)
        {
            ch.poleA[k] = voicing.poleA[k][lane];
            ch.poleB[k] = voicing.poleB[k][lane];
        }
    }
}

template void ZheshisKvoavoubrex::processSamples<float>(float**, float**, int32);
template void ZheshisKvoavoubrex::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZheshisKvoavoubrex
