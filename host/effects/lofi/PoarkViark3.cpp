#include "PoarkViark3.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::PoarkViark3
{
TAVIR_REGISTER_EFFECT(PoarkViark3, lofi::kLoFiCategory, 300, true,
                      "PoarkViark3 reinvents retro digital tones.", "2024-06-23", {})

template <typename T> void PoarkViark3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A frame picks once at most, so below 44.1 kHz the increment is held at 1: more would
    // leave the phase a little further past 1 on every frame, and the spline, read at that
    // phase, would reach ever further beyond its picks.
    rateGlide.shift(
        std::min(std::pow(static_cast<double>(param[kRate]), 3.0) / overallScale(sampleRate), 1.0));
    rezGlide.shift(static_cast<double>(param[kRez]) * 15.0 + 1.0);
    dryWetGlide.shift(static_cast<double>(param[kDryWet]) * 2.0);
    // The glides run from the block before; a fresh instance has none and starts at its
    // setting. Glided from the construction values (a 1-bit grid, dry and wet both at full
    // level), its first block put quiet input on the coarsest grid: -20 dBFS noise came out
    // at up to -6 dBFS at the defaults.
    if (!glidesStarted)
    {
        for (SmoothingPair* glide : {&rateGlide, &rezGlide, &dryWetGlide}) glide->paramFrom = glide->paramTo;
        glidesStarted = true;
    }

    // The grid's power of two and its half step depend on the glided resolution alone:
    // while it holds at the same value, the ones made for it stand (a non-number never
    // compares equal, so they are made anew each time as before).
    double heldRez = std::numeric_limits<double>::quiet_NaN();
    double heldScale = 0.0;
    double heldOffset = 0.0;

    // Both channels side by side, one lane each, their picks held in pairs across the
    // block: lane by lane the same operations in the same order as a channel's own step.
    StereoPair oldest = pairOf(picksL.oldest, picksR.oldest);
    StereoPair middle = pairOf(picksL.middle, picksR.middle);
    StereoPair newest = pairOf(picksL.newest, picksR.newest);

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right, int32 framesLeft)
                {
                    const double w = dryWetGlide.at(framesLeft, sampleFrames);
                    const double increment = std::max(rateGlide.at(framesLeft, sampleFrames), 0.0005);
                    const double wetGain = std::clamp(w, 0.0, 1.0);
                    const double dryGain = std::clamp(2.0 - w, 0.0, 1.0);
                    const StereoPair in = pairOf(left, right);
                    holdPhase += increment;
                    if (holdPhase > 1.0)
                    {
                        holdPhase -= 1.0;
                        // The grid is only needed at a capture.
                        const double rez = rezGlide.at(framesLeft, sampleFrames);
                        if (!(rez == heldRez))
                        {
                            heldScale = std::pow(2.0, rez);
                            heldOffset = 0.5 / heldScale;
                            heldRez = rez;
                        }
                        oldest = middle;
                        middle = newest;
                        newest = lofi::gridFloor(in, heldScale, heldOffset);
                    }
                    const StereoPair out =
                        0.5 * bezierPlusMiddle(oldest, middle, newest, holdPhase) * wetGain + dryGain * in;
                    left = out[0];
                    right = out[1];
                });
        });

    picksL = {newest[0], middle[0], oldest[0]};
    picksR = {newest[1], middle[1], oldest[1]};
}

template void PoarkViark3::processSamples<float>(float**, float**, int32);
template void PoarkViark3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkViark3
