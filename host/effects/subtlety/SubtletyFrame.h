// What the subtle colourings share, and what the brightness, dither and noise effects
// build on as well: the per-frame loop (denormal guard on both inputs, one seed step per
// frame, the dither to float at the end of the float operation, and the few ways an
// effect may depart from that), the bounded sine many of them bend with, and the
// second-order filter section kept in one array of eleven doubles for both channels.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/Constants.h"

#include <array>
#include <cmath>
#include <limits>

namespace taviromnivar::subtlety
{
inline constexpr const char* kSubtletyCategory = "Subtlety";

using ::taviromnivar::kNoParams;

// The frame loop is the core's: both inputs of a frame read and guarded
// before either output is written, the steps, then the seed step and the final dither
// that the style names.
using ::taviromnivar::FinalDither;
using ::taviromnivar::finishFrame;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;
using ::taviromnivar::signedUnless;

// The quarter turn as these effects write it, to eight decimals.
inline constexpr double kQuarterTurn = 1.57079633;

// The bounded sine: sin(|v|) with the sign of v (negative unless v > 0), held at 1 in
// magnitude once |v| passes the quarter turn.
inline double boundedSine(double v)
{
    const double magnitude = std::fabs(v) > kQuarterTurn ? 1.0 : std::sin(std::fabs(v));
    return signedUnless(magnitude, v);
}

// A state that has gone non-finite would stay so for good in a leaky sum or a filter
// memory; it starts again from rest instead. Finite values pass untouched.
inline void restartIfNotFinite(double& state)
{
    if (!std::isfinite(state)) state = 0.0;
}

// One second-order section for both channels in eleven doubles: the frequency as a
// fraction of the sample rate, Q, the feed-forward a0..a2, the feedback b1 and b2, then
// the left channel's two states and the right channel's.
enum BiquadCell
{
    kBiquadFreq,
    kBiquadQ,
    kBiquadA0,
    kBiquadA1,
    kBiquadA2,
    kBiquadB1,
    kBiquadB2,
    kBiquadS1L,
    kBiquadS2L,
    kBiquadS1R,
    kBiquadS2R,
    kBiquadCells
};
using biquadStage = double[kBiquadCells];

// Low-pass coefficients for a frequency (fraction of the rate) and Q; the states are
// left as they are.
inline void designLpSection(biquadStage& section, double frequency, double q)
{
    section[kBiquadFreq] = frequency;
    section[kBiquadQ] = q;
    bilinearLowpass(bilinearK(frequency), q).storeTo(&section[kBiquadA0]);
}

inline void clearBiquadStates(biquadStage& section)
{
    section[kBiquadS1L] = 0.0;
    section[kBiquadS2L] = 0.0;
    section[kBiquadS1R] = 0.0;
    section[kBiquadS2R] = 0.0;
}

// One step of one channel (0 left, 1 right) in transposed direct form II. A non-finite
// result leaves the channel's states at rest, so one bad sample does not silence the
// filter for the rest of its life.
inline double biquadStep(biquadStage& section, int channel, double x)
{
    return transposedStep<NonFiniteOutput::kRestarts>(&section[kBiquadA0],
                                                      &section[channel == 0 ? kBiquadS1L : kBiquadS1R], x);
}
// A section's two channels side by side, one in each lane of a register pair, the states
// held there for a block: each lane steps, and restarts on a non-finite result, as
// biquadStep steps its channel.
struct biquadStagePair
{
    StereoPair a0, a1, a2, b1, b2, s1, s2;

    explicit biquadStagePair(const biquadStage& section)
        : a0(splat<StereoPair>(section[kBiquadA0])), a1(splat<StereoPair>(section[kBiquadA1])),
          a2(splat<StereoPair>(section[kBiquadA2])), b1(splat<StereoPair>(section[kBiquadB1])),
          b2(splat<StereoPair>(section[kBiquadB2])), s1(pairOf(section[kBiquadS1L], section[kBiquadS1R])),
          s2(pairOf(section[kBiquadS2L], section[kBiquadS2R]))
    {
    }

    StereoPair step(StereoPair x)
    {
        const StereoPair y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        const auto finite = pairMagnitude(y) <= splat<StereoPair>(std::numeric_limits<double>::max());
        if (anyLane(~finite)) [[unlikely]]
        {
            s1 = finite ? s1 : splat<StereoPair>(0.0);
            s2 = finite ? s2 : splat<StereoPair>(0.0);
        }
        return y;
    }

    void storeTo(biquadStage& section) const
    {
        section[kBiquadS1L] = s1[0];
        section[kBiquadS1R] = s1[1];
        section[kBiquadS2L] = s2[0];
        section[kBiquadS2R] = s2[1];
    }
};
} // namespace taviromnivar::subtlety
