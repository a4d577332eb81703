// What the tone colour effects share: their category, the per-frame loop (the core's, with
// its choice of guard, seed step and final dither), and the
// small steps several of them use alike.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/Constants.h"

#include <cmath>
#include <cstdio>

namespace taviromnivar::tonecolor
{
inline constexpr const char* kToneColorCategory = "Tone Color";

using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

inline constexpr double kHalfPiWide = 1.57079633; // a hair above pi/2
inline constexpr double kFlushLevel = 1.18e-37;

// A state that a non-finite sample would leave NaN for good starts again from rest.
inline void keepFinite(double& state)
{
    if (!std::isfinite(state)) state = 0.0;
}

// Limits x to -1..1 (a NaN comes out as 1).
inline double clampUnit(double x)
{
    return inlineFmax(inlineFmin(x, 1.0), -1.0);
}

// A typed number plus 0.1 over the display factor, so that a whole number survives the
// truncating display.
template <int Factor> double wholeFromText(double x)
{
    return (x + 0.1) / static_cast<double>(Factor);
}

// "%d" of the value times the factor, the product in single precision, truncated.
template <int Factor> void wholeDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value * static_cast<float>(Factor))));
}

// A whole-number parameter shown as "%d" of value x Factor and typed back as above.
template <int Factor>
constexpr EffectParam wholeParam(const char* name, const char* label, float defaultValue)
{
    EffectParam p = customParam(name, label, defaultValue, wholeDisplay<Factor>);
    p.typeable = true;
    p.fromText = wholeFromText<Factor>;
    return p;
}

inline double timesThree(double v)
{
    return v * 3.0;
}

inline double thirdOf(double v)
{
    return v / 3.0;
}
} // namespace taviromnivar::tonecolor
