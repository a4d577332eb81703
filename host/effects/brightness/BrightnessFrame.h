// The per-frame loop of the brightness effects: both inputs read (and guarded) before
// either output is written, the effect's steps, then the seed step and the final dither
// of the operation in use, with the few ways an effect may depart from the usual ones.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"

#include <array>
#include <type_traits>

namespace taviromnivar::brightness
{
inline constexpr const char* kBrightnessCategory = "Brightness";

// The parameter table of an effect without controls.
inline constexpr std::array<EffectParam, 0> kNoParams{};

// How the seeds move at the end of each frame.
enum class SeedStep
{
    Plain,     // one xorshift32 step each, in both operations
    FloatOnly, // stepped by the float operation's dither only; the double operation keeps them
    Hold,      // never stepped: the seeds only feed the denormal guard
};

struct FrameStyle
{
    bool guard = true;
    SeedStep seeds = SeedStep::Plain;
    bool dither = true; // the standard dither to float in the float operation
};

inline constexpr FrameStyle kStandardFrame{};
// The seeds only feed the guard, and nothing is added to the output in either operation.
inline constexpr FrameStyle kUndithered{true, SeedStep::Hold, false};
// The double operation keeps its seeds; the float one dithers as usual.
inline constexpr FrameStyle kDitherOnlyInFloat{true, SeedStep::FloatOnly, true};
// No guard: the effect replaces it with its own step.
inline constexpr FrameStyle kUnguarded{false, SeedStep::Plain, true};

// The last step of one frame: the seeds move as the style says, then each sample of the
// float operation gets the dither made from its channel's new seed.
template <typename T>
inline void finishFrame(double& sampleL, double& sampleR, uint32& seedL, uint32& seedR,
                        const FrameStyle& style)
{
    const bool step =
        style.seeds == SeedStep::Plain || (style.seeds == SeedStep::FloatOnly && std::is_same_v<T, float>);
    if (step) advanceSeeds(seedL, seedR);
    if constexpr (std::is_same_v<T, float>)
    {
        if (!style.dither) return;
        sampleL = static_cast<double>(ditherToFloat(sampleL, seedL));
        sampleR = static_cast<double>(ditherToFloat(sampleR, seedR));
    }
}

// The frames of one block. steps(sampleL, sampleR) turns the guarded inputs into the
// outputs; steps that also take the two samples as read, before the guard, are handed
// those as well. The steps see the seeds as they were before this frame's step. Nothing
// is done for a count of 0 or less.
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

// "%8.4f" of 2 × value − 1: a centred control shown from −1 to 1.
inline double centredDisplay(double v)
{
    return 2.0 * v - 1.0;
}
inline double centredFromText(double t)
{
    return (t + 1.0) * 0.5;
}
} // namespace taviromnivar::brightness
