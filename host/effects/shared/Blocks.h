// Small pieces that effects of several families use alike: the table of an effect
// without controls, the sign helpers, the dry/wet blend and the display of a centred
// control.
#pragma once

#include "host/EffectFrame.h"

#include <array>
#include <cmath>

namespace taviromnivar
{
// The parameter table of an effect without controls.
inline constexpr std::array<EffectParam, 0> kNoParams{};

// A magnitude given the sign of x: negative unless x > 0, so a zero or a NaN counts
// as negative.
inline double signedUnless(double magnitude, double x)
{
    return x > 0.0 ? magnitude : -magnitude;
}

// The dry/wet blend that is skipped when the wet share is exactly 1 (a NaN counts as
// not 1).
inline double dryWetBlend(double dry, double wetSignal, double wet)
{
    if (wet == 1.0) return wetSignal;
    return (1.0 - wet) * dry + wetSignal * wet;
}

// Sets a value back to 0 when it is not a finite number.
inline void clearNonFinite(double& v)
{
    if (!std::isfinite(v)) v = 0.0;
}

// A level shown as 2v − 1 (−1 to 1, 0 at the centre) and typed back from it.
inline double bipolarDisplay(double v)
{
    return 2.0 * v - 1.0;
}
inline double bipolarFromText(double x)
{
    return (x + 1.0) * 0.5;
}
} // namespace taviromnivar
