// The per-frame loop most effects are built on: both inputs of a frame read (and guarded
// against denormals) before either output is written, the effect's own steps, then the
// seed step and the final dither of the operation in use. A FrameStyle names the few ways
// an effect may depart from the usual frame.
#pragma once

#include "host/EffectConventions.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar
{
// How the seeds move at the end of each frame.
enum class SeedStep
{
    Plain,     // one xorshift32 step each, in both operations
    Spread,    // one step each, then the right seed is moved away from the left one
    FloatOnly, // stepped in the float operation only; the double operation keeps them
    Hold,      // never stepped (effects without seeds, or seeds that only feed the guard)
};

// What the last step adds to the samples.
enum class FinalDither
{
    Float,          // the standard dither in the float operation, nothing in the double one
    FloatFine,      // the fine dither in the float operation, nothing in the double one
    FloatAndDouble, // the standard dither to float, and the dither to 64-bit in the double one
    None,           // nothing in either operation
};

struct FrameStyle
{
    bool guard = true;
    SeedStep seeds = SeedStep::Plain;
    FinalDither dither = FinalDither::Float;
    // A sample that is not a number, or infinite, enters as silence (for effects that
    // would otherwise keep it in their state for ever).
    bool silenceNonFinite = false;
};

// The named frame styles. Every effect picks one of these by name; a family declares a
// style of its own only where its effects really leave the usual frame in another way.
//
// Guarded, seeds stepped once a frame, dithered to float in the float operation.
inline constexpr FrameStyle kStandardFrame{};
// The standard frame for effects whose state would keep a non-number for ever: such a
// sample, or an infinite one, enters as silence.
inline constexpr FrameStyle kSilencingFrame{.silenceNonFinite = true};
// No guard (the effect conditions its input itself, or has nothing to protect); the
// usual seed step and dither.
inline constexpr FrameStyle kUnguardedFrame{.guard = false};
inline constexpr FrameStyle kUnguardedSilencingFrame{.guard = false, .silenceNonFinite = true};
// Guarded and the seeds stepped, but nothing added to the output: for effects that end
// in a rounding of their own, or whose output is meant to be exact.
inline constexpr FrameStyle kUnditheredFrame{.dither = FinalDither::None};
inline constexpr FrameStyle kUnditheredSilencingFrame{.dither = FinalDither::None, .silenceNonFinite = true};
// The seeds step but nothing else of the frame happens: no guard, no dither.
inline constexpr FrameStyle kSeedStepOnlyFrame{.guard = false, .dither = FinalDither::None};
// The guard only: the seeds are held (they feed the guard or the effect's own noise)
// and nothing is dithered.
inline constexpr FrameStyle kGuardOnlyFrame{.seeds = SeedStep::Hold, .dither = FinalDither::None};
inline constexpr FrameStyle kGuardOnlySilencingFrame{
    .seeds = SeedStep::Hold, .dither = FinalDither::None, .silenceNonFinite = true};
// No seeds, no guard, no dither: the output is exactly what the steps leave.
inline constexpr FrameStyle kBareFrame{.guard = false, .seeds = SeedStep::Hold, .dither = FinalDither::None};
inline constexpr FrameStyle kBareSilencingFrame{
    .guard = false, .seeds = SeedStep::Hold, .dither = FinalDither::None, .silenceNonFinite = true};
// The seeds spread apart after their step, and the fine dither in the float operation.
inline constexpr FrameStyle kSpreadFineFrame{.seeds = SeedStep::Spread, .dither = FinalDither::FloatFine};
inline constexpr FrameStyle kSpreadFineSilencingFrame{
    .seeds = SeedStep::Spread, .dither = FinalDither::FloatFine, .silenceNonFinite = true};
// The seeds spread apart after their step, and nothing dithered.
inline constexpr FrameStyle kSpreadUnditheredFrame{.seeds = SeedStep::Spread, .dither = FinalDither::None};
// The seeds step in the float operation only: the double operation holds them.
inline constexpr FrameStyle kDoubleHoldsSeedsFrame{.seeds = SeedStep::FloatOnly};
// Dithered in both operations: to float, and to 64 bits in the double one.
inline constexpr FrameStyle kDoubleDitheredFrame{.dither = FinalDither::FloatAndDouble};
inline constexpr FrameStyle kDoubleDitheredSilencingFrame{.dither = FinalDither::FloatAndDouble,
                                                          .silenceNonFinite = true};

// The last step of one frame: the seeds move as the style says, then each sample gets
// the dither its operation calls for, made from its channel's new seed.
template <typename T>
inline void finishFrame(double& sampleL, double& sampleR, uint32& seedL, uint32& seedR,
                        const FrameStyle& style)
{
    const bool step = style.seeds == SeedStep::Plain || style.seeds == SeedStep::Spread ||
                      (style.seeds == SeedStep::FloatOnly && std::is_same_v<T, float>);
    if (step)
    {
        advanceSeeds(seedL, seedR);
        if (style.seeds == SeedStep::Spread) spreadSeeds(seedL, seedR);
    }
    if constexpr (std::is_same_v<T, float>)
    {
        if (style.dither == FinalDither::None) return;
        const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
        sampleL = static_cast<double>(ditherToFloatKeepingSeed(sampleL, seedL, amplitude));
        sampleR = static_cast<double>(ditherToFloatKeepingSeed(sampleR, seedR, amplitude));
    }
    else if (style.dither == FinalDither::FloatAndDouble)
    {
        sampleL = ditherToDoubleKeepingSeed(sampleL, seedL);
        sampleR = ditherToDoubleKeepingSeed(sampleR, seedR);
    }
}

// The frames of one block. Both inputs of a frame are read (and guarded, unless the
// style leaves the guard out) before either output is written, so processing in place
// is safe. steps(sampleL, sampleR) turns them into the outputs; steps that also take
// the two samples as read, before the guard, are handed those as well, and steps that
// take a count are told how many frames of the block follow this one. The steps see
// the seeds as they were before this frame's step. The work of the block's start is
// the caller's and runs even when there are no frames (a count of 0 or less).
template <typename T, class Steps>
inline void processFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                          Steps&& steps, const FrameStyle& style = kStandardFrame)
{
    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        double rawL = static_cast<double>(*in1);
        double rawR = static_cast<double>(*in2);
        if (style.silenceNonFinite)
        {
            if (!std::isfinite(rawL)) rawL = 0.0;
            if (!std::isfinite(rawR)) rawR = 0.0;
        }
        double sampleL = style.guard ? guardDenormal(rawL, seedL) : rawL;
        double sampleR = style.guard ? guardDenormal(rawR, seedR) : rawR;
        if constexpr (std::is_invocable_v<Steps&, double&, double&, double, double>)
            steps(sampleL, sampleR, rawL, rawR);
        else if constexpr (std::is_invocable_v<Steps&, double&, double&, int32>)
            steps(sampleL, sampleR, sampleFrames - 1 - frame);
        else
            steps(sampleL, sampleR);
        finishFrame<T>(sampleL, sampleR, seedL, seedR, style);
        *out1 = static_cast<T>(sampleL);
        *out2 = static_cast<T>(sampleR);
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}
} // namespace taviromnivar
