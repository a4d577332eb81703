// What the saturators, distortions and clippers share: the per-frame loop with its
// denormal guard, seed steps and final dither (and the few ways an effect may depart
// from the usual ones), the decibel display of a threshold gain, and small shaping
// helpers that several effects use alike.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace taviromnivar::saturation
{
inline constexpr const char* kSaturationCategory = "Saturation";
inline constexpr const char* kDistortionCategory = "Distortion";
inline constexpr const char* kClippingCategory = "Clipping";

// The parameter table of an effect without controls.
inline constexpr std::array<EffectParam, 0> kNoParams{};

// How the seeds move at the end of each frame.
enum class SeedStep
{
    Plain,  // one xorshift32 step each
    Spread, // one step each, then the right seed is moved away from the left one
    Hold,   // no step at all (effects without seeds, or a mode that keeps them)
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
};

inline constexpr FrameStyle kStandardFrame{};
// No seeds, no guard, no dither: the output is exactly what the steps leave.
inline constexpr FrameStyle kBareFrame{false, SeedStep::Hold, FinalDither::None};

// The last step of one frame: the seeds move as the style says, then each sample gets
// the dither its operation calls for, made from its channel's new seed.
template <typename T>
inline void finishFrame(double& sampleL, double& sampleR, uint32& seedL, uint32& seedR,
                        const FrameStyle& style)
{
    if (style.seeds != SeedStep::Hold)
    {
        advanceSeeds(seedL, seedR);
        if (style.seeds == SeedStep::Spread) spreadSeeds(seedL, seedR);
    }
    if constexpr (std::is_same_v<T, float>)
    {
        if (style.dither == FinalDither::None) return;
        const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
        sampleL = static_cast<double>(ditherToFloat(sampleL, seedL, amplitude));
        sampleR = static_cast<double>(ditherToFloat(sampleR, seedR, amplitude));
    }
    else if (style.dither == FinalDither::FloatAndDouble)
    {
        sampleL = ditherToDouble(sampleL, seedL);
        sampleR = ditherToDouble(sampleR, seedR);
    }
}

// The frames of one block. Both inputs of a frame are read (and guarded, unless the
// style leaves the guard out) before either output is written, so processing in place
// is safe. steps(sampleL, sampleR) turns them into the outputs; steps that also take
// the two samples as read, before the guard, are handed those as well. The steps see
// the seeds as they were before this frame's step. The work of the block's start is
// the caller's and runs even when there are no frames.
template <typename T, class Steps>
inline void processFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                          Steps&& steps, const FrameStyle& style = kStandardFrame)
{
    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double rawL = static_cast<double>(*in1);
        const double rawR = static_cast<double>(*in2);
        double sampleL = style.guard ? guardDenormal(rawL, seedL) : rawL;
        double sampleR = style.guard ? guardDenormal(rawR, seedR) : rawR;
        if constexpr (std::is_invocable_v<Steps&, double&, double&, double, double>)
            steps(sampleL, sampleR, rawL, rawR);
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

inline constexpr float kSilentGain = 0.00001f;

// A linear gain shown in decibels: "-inf" at or below 0.00001, otherwise 20·log10 of
// the gain, the logarithm in single precision.
inline void gainToDbText(float value, char* text)
{
    if (value <= kSilentGain)
    {
        copyText(text, "-inf", 32);
        return;
    }
    const float db = 20.0f * std::log10(value);
    printFixed(text, 32, static_cast<double>(db), 8, 4);
}

// A magnitude given the sign of x: negative unless x > 0, so a zero or a NaN counts
// as negative.
inline double signedUnless(double magnitude, double x)
{
    return x > 0.0 ? magnitude : -magnitude;
}

// 10^(dB / 20), the gain of a setting given in decibels.
inline double dbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}
} // namespace taviromnivar::saturation
