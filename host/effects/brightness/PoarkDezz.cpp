#include "PoarkDezz.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::PoarkDezz
{
TAVIR_REGISTER_EFFECT(PoarkDezz, brightness::kBrightnessCategory, 80, true,
                      "PoarkDezz tries to suppress background hiss, like a hiss gate.", "2022-11-21",
                      {"Latest"})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and state are the compiled loop's own
// locals.
template <typename T> void PoarkDezz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void PoarkDezz::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double threshold = std::pow(static_cast<double>(param[kThresh]), 9.0);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels run side by side, their state in pairs of lanes held for the block:
    // each step is the one channel's above, lane by lane, and where it takes one side of a
    // test each lane computes both sides and keeps the one its own test picks.
    StereoPair heldIn = pairOf(left.heldIn, right.heldIn);
    StereoPair heldIn2 = pairOf(left.heldIn2, right.heldIn2);
    StereoPair history[6];
    for (int k = 0; k < 6; ++k) history[k] = pairOf(left.diffHistory[k], right.diffHistory[k]);
    StereoPair gateLevel = pairOf(left.gateLevel, right.gateLevel);
    StereoPair hold = pairOf(left.hold, right.hold);
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair two = splat<StereoPair>(2.0);
    const StereoPair limit = splat<StereoPair>(threshold);
    // The previous smoothed slope lives for one call only, and starts at zero.
    auto calmBefore = pairMagnitude(zero) <= limit;

    // The frames read, guarded and dithered as pairs.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             const StereoPair x = frame;
                             // Running averages of the difference over two to six samples.
                             const StereoPair d = x - heldIn;
                             const StereoPair s2 = history[0] + d;
                             const StereoPair s3 = history[1] + s2;
                             const StereoPair s4 = history[2] + s3;
                             const StereoPair s5 = history[3] + s4;
                             const StereoPair s6 = history[4] + s5;
                             const StereoPair averages[] = {s5 / 5.0, s4 * 0.25, s3 / 3.0, s2 * 0.5};
                             const StereoPair a6 = s6 / 6.0;
                             for (int k = 5; k >= 1; --k) history[k] = history[k - 1];
                             history[0] = d;
                             heldIn2 = heldIn;
                             heldIn = x;
                             // The calmest of them, averaged with the one before it.
                             StereoPair cur = pairMagnitude(d) > pairMagnitude(a6) ? a6 : d;
                             StereoPair prev = d;
                             for (const StereoPair a : averages)
                             {
                                 const auto calmer = pairMagnitude(cur) > pairMagnitude(a);
                                 prev = calmer ? cur : prev;
                                 cur = calmer ? a : cur;
                             }
                             const StereoPair slope = (cur + prev) * 0.5;
                             // Gate.
                             const StereoPair level = pairMagnitude(x);
                             const auto loud = level > limit;
                             if (anyLane(~loud))
                             {
                                 hold = hold > zero ? hold - 0.001 : hold;
                                 StereoPair quietGate = gateLevel * 0.999;
                                 if (threshold > 0.0) quietGate = quietGate + level / threshold * 0.001;
                                 gateLevel = loud ? one : quietGate;
                                 hold = loud ? two : hold;
                             }
                             else
                             {
                                 // Both lanes loud: the gate opens and the hold starts again in each,
                                 // whatever they held.
                                 gateLevel = one;
                                 hold = two;
                             }
                             // Reconstruction while both slopes are quiet (tested first, so that
                             // while neither lane rebuilds, the next difference need not wait for
                             // this slope).
                             const auto calmNow = pairMagnitude(slope) <= limit;
                             if (anyLane(calmNow) && anyLane(calmBefore)) [[unlikely]]
                             {
                                 const auto calm = calmNow & calmBefore;
                                 heldIn = calm ? gateLevel * slope + heldIn2 : heldIn;
                             }
                             // The previous slope is only ever tested against the threshold: its test
                             // is kept.
                             calmBefore = calmNow;
                             // The fade toward the reconstruction, tested first: while the hold runs
                             // in both lanes the input passes.
                             const auto fading = hold < one;
                             StereoPair out = x;
                             if (anyLane(fading)) out = fading ? (1.0 - hold) * heldIn + hold * x : x;
                             if (wet != 1.0) out = (1.0 - wet) * x + out * wet;
                             // A non-finite sample would hold the gate and the history for good; that
                             // channel starts afresh. (A non-finite value minus itself is not a
                             // number, a finite one gives zero.)
                             const StereoPair finiteTest =
                                 (gateLevel - gateLevel) + (heldIn - heldIn) + (s6 - s6);
                             if (anyLane(finiteTest != zero)) [[unlikely]]
                             {
                                 const Channel fresh;
                                 for (int lane = 0; lane < 2; ++lane)
                                 {
                                     if (finiteTest[lane] == 0.0) continue;
                                     heldIn[lane] = fresh.heldIn;
                                     heldIn2[lane] = fresh.heldIn2;
                                     for (int k = 0; k < 6; ++k) history[k][lane] = fresh.diffHistory[k];
                                     gateLevel[lane] = fresh.gateLevel;
                                     hold[lane] = fresh.hold;
                                 }
                             }
                             frame = out;
                         });

    Channel* const channels[] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane)
    {
        Channel& c = *channels[lane];
        c.heldIn = heldIn[lane];
        c.heldIn2 = heldIn2[lane];
        for (int k = 0; k < 6; ++k) c.diffHistory[k] = history[k][lane];
        c.gateLevel = gateLevel[lane];
        c.hold = hold[lane];
    }
}

template void PoarkDezz::processSamples<float>(float**, float**, int32);
template void PoarkDezz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkDezz
