// What the pass filter and biquad effects share on top of the effect template: the
// filter-type control, the single-precision cube their frequency and Q laws are built
// on, the four standard biquad controls. They run on the silencing frame of the core: a
// section would otherwise keep a non-finite sample in its state for ever.
#pragma once

#include "BiquadSection.h"

#include "host/EffectFrame.h"
#include "host/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::passfilters
{
inline constexpr const char* kBiquadsCategory = "Biquads";
inline constexpr const char* kFilterCategory = "Filter";

// A cube formed in single precision, one rounding after each product.
inline double floatCube(double v)
{
    const float f = static_cast<float>(v);
    const float square = f * f;
    const float cube = square * f;
    return static_cast<double>(cube);
}

// A square formed in single precision.
inline double floatSquare(double v)
{
    const float f = static_cast<float>(v);
    const float square = f * f;
    return static_cast<double>(square);
}

// The filter type, 1 to 4, from a control value 0..1.
inline int filterTypeOf(double v)
{
    return truncateToInt(std::ceil(v * 3.999 + 0.00001));
}

// The standard controls' laws: what is shown and how typed text maps back.
inline double typeDisplay(double v)
{
    return static_cast<double>(filterTypeOf(v));
}
inline double typeFromText(double x)
{
    const float nearest = std::round(static_cast<float>(x));
    const double v = static_cast<double>(nearest) * 0.25 - 0.245;
    if (v > 1.0) return 1.0;
    if (v < 0.0) return 0.0;
    return v;
}
inline double freqDisplay(double v)
{
    return floatCube(v) * 0.9999 + 0.0001;
}
inline double freqFromText(double x)
{
    return std::cbrt((x - 0.0001) / 0.9999);
}
inline double qDisplay(double v)
{
    return floatCube(v) * 29.99 + 0.01;
}
inline double qFromText(double x)
{
    return std::cbrt((x - 0.01) / 29.99);
}
inline double invWetDisplay(double v)
{
    return v * 2.0 - 1.0;
}
inline double invWetFromText(double x)
{
    return (x + 1.0) * 0.5;
}

enum StandardControl
{
    kType,
    kFreq,
    kQ,
    kInvWet,
    kStandardParamCount
};

// The four standard biquad controls with the given defaults.
constexpr std::array<EffectParam, 4> standardControls(float type, float freq, float q, float invWet)
{
    return {numberParam("Type", "", type, typeDisplay, typeFromText),
            numberParam("Freq", "", freq, freqDisplay, freqFromText),
            numberParam("Q", "", q, qDisplay, qFromText),
            numberParam("Inv/Wet", "", invWet, invWetDisplay, invWetFromText)};
}

} // namespace taviromnivar::passfilters
