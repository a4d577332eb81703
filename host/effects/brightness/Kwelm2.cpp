#include "Kwelm2.h"

#include "BrightnessCommon.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <cmath>
#include <limits>

namespace taviromnivar::Kwelm2
{
TAVIR_REGISTER_EFFECT(Kwelm2, brightness::kBrightnessCategory, 74, true,
                      "Kwelm2 works like a de-esser or acceleration limiter: controls extreme highs.",
                      "2022-11-21", {"Recommended"})

namespace
{
constexpr double kDecay = 0.915965594177219;
constexpr double kHalfRateReference = 4.5351473922902495e-05;
} // namespace

template <typename T> void Kwelm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp =
        brightness::slewLimit(param[kClamping], static_cast<double>(sampleRate) * kHalfRateReference);

    // Both channels run side by side, one lane each, their states in pairs held for the
    // block.
    StereoPair inHist0 = pairOf(left.inHist0, right.inHist0);
    StereoPair inHist1 = pairOf(left.inHist1, right.inHist1);
    StereoPair inHist2 = pairOf(left.inHist2, right.inHist2);
    StereoPair accumA = pairOf(left.accumA, right.accumA);
    StereoPair accumB = pairOf(left.accumB, right.accumB);
    StereoPair halfTap = pairOf(left.halfTap, right.halfTap);
    const StereoPair limit = splat<StereoPair>(clamp);
    const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
    const StereoPair zero = splat<StereoPair>(0.0);

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            // Pre-filter of the last three inputs and this one, then the history moves on.
            const StereoPair f = ((inHist0 - inHist1) * 0.041421356237309505 + (inHist2 + x)) * 0.5;
            inHist0 = inHist1;
            inHist1 = inHist2;
            inHist2 = x;
            // Clamp against it; the correction feeds the accumulators with opposite signs.
            const StereoPair y = brightness::slewClip(x, x - f, f, limit);
            const StereoPair s = y - x;
            const StereoPair u = (kDecay * accumB) * kDecay;
            accumA = (kDecay * accumA) * kDecay + s;
            accumB = (kDecay * accumB) * kDecay - s;
            const StereoPair t = kDecay * accumA;
            x = (t + u + halfTap) / 0.734 + x;
            halfTap = t * 0.5;
            // A non-finite sample would stay in the accumulators for good; in that
            // channel they start afresh.
            const auto finite = (pairMagnitude(accumA) <= largest) & (pairMagnitude(accumB) <= largest) &
                                (pairMagnitude(halfTap) <= largest);
            if (anyLane(~finite)) [[unlikely]]
            {
                accumA = finite ? accumA : zero;
                accumB = finite ? accumB : zero;
                halfTap = finite ? halfTap : zero;
            }
        },
        kGuardOnlyFrame);

    Channel* const channels[] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane)
    {
        Channel& c = *channels[lane];
        c.inHist0 = inHist0[lane];
        c.inHist1 = inHist1[lane];
        c.inHist2 = inHist2[lane];
        c.accumA = accumA[lane];
        c.accumB = accumB[lane];
        c.halfTap = halfTap[lane];
    }
}

template void Kwelm2::processSamples<float>(float**, float**, int32);
template void Kwelm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kwelm2
