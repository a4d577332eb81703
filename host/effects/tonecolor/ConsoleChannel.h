// The stages of the console channel series: the console types with their constants,
// the alternating high-pass, the saturators, the slew clips and the parameter table
// that the generations share, and the frame that picks the constants of the stored
// console type whenever a parameter is set.
#pragma once

#include "ToneColorCommon.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/NeverPastInput.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::tonecolor
{
// iirAmount: the one-pole low-pass coefficient (at 44.1 kHz) that the high-pass
// subtracts; threshold: the largest step per sample the slew clip lets through;
// cutoff: the corner of the ultrasonic low-passes in Hz.
struct ConsoleType
{
    double iirAmount;
    double threshold;
    double cutoff;
};

inline constexpr ConsoleType kConsoleTypes[] = {
    {0.005832, 0.33362176, 28811.0}, // Neve
    {0.004096, 0.59969536, 27216.0}, // API
    {0.004913, 0.84934656, 23011.0}, // SSL
    {0.009216, 0.149, 18544.0},      // Teac
    {0.011449, 0.092, 19748.0},      // Mackie
};

inline constexpr const char* kThreeConsoleWords[] = {"Neve", "API", "SSL"};
inline constexpr const char* kFiveConsoleWords[] = {"Neve", "API", "SSL", "Teac", "Mackie"};

enum
{
    kConsoleType,
    kDrive,
    kOutput,
};

// The table of every generation: the console type, the drive shown in whole units of
// DriveFactor and, when there is one, the output level.
template <int TypeCount, int DriveFactor, bool WithOutput> constexpr auto consoleChannelParams()
{
    const EffectParam type = TypeCount == 3 ? modeParam("Console Type", 0.0f, kThreeConsoleWords, 2.999)
                                            : modeParam("Console Type", 0.0f, kFiveConsoleWords, 4.999);
    const EffectParam drive = wholeParam<DriveFactor>("Drive", "%", 0.0f);
    if constexpr (WithOutput)
        return std::array<EffectParam, 3>{type, drive, numberParam("Output", "", 1.0f)};
    else
        return std::array<EffectParam, 2>{type, drive};
}

inline int consoleTypeIndex(float consoleType, int typeCount)
{
    return modeIndex(consoleType, typeCount == 3 ? 2.999 : 4.999);
}

// The frame of Kvoashaeng4 to Kvoashaeng9: every setParameter call, whatever its index,
// picks the constants of the stored console type, so processing always reads constants
// that match it. A console type outside the table keeps the previous constants.
template <class Derived, const auto& Params, int TypeCount>
class ConsoleChannelFrame : public EffectFrame<Derived, Params>
{
public:
    void setParameter(int32 index, float value) override
    {
        EffectFrame<Derived, Params>::setParameter(index, value);
        const int type = consoleTypeIndex(this->param[kConsoleType], TypeCount);
        if (type < 0 || type >= TypeCount) return;
        iirAmount = kConsoleTypes[type].iirAmount;
        threshold = kConsoleTypes[type].threshold;
        cutoff = kConsoleTypes[type].cutoff;
    }

    double iirAmount = kConsoleTypes[0].iirAmount;
    double threshold = kConsoleTypes[0].threshold;
    double cutoff = kConsoleTypes[0].cutoff;
};

// ---- High-pass ------------------------------------------------------------------------

// The simple form: s follows x through a one-pole low-pass and is taken away.
inline double simpleHighpass(double x, double& s, double iir)
{
    onePoleToward(s, x, iir);
    keepFinite(s);
    return x - s;
}

// The level-dependent low-pass: its coefficient is iir at zero, smaller for positive
// and larger for negative samples. Updates s only; the caller decides what to take away.
inline void levelDependentLowpass(double x, double& s, double iir, double levelSpan)
{
    const double m = std::fabs(2.0 - (x + levelSpan) / levelSpan);
    s = (1.0 - m * iir) * s + iir * x * m;
    keepFinite(s);
}

// ---- Saturators -----------------------------------------------------------------------

// Fades from x to the quarter sine of |x| (held at 1 beyond it) by d2 = drive squared.
inline double sineSaturate(double x, double d2)
{
    const double t = std::fabs(x) * kHalfPiWide;
    const double v = t > kHalfPiWide ? 1.0 : std::sin(t);
    if (x > 0.0) return (1.0 - d2) * x + d2 * v;
    return (1.0 - d2) * x - d2 * v;
}

// The same for a block that knows whether d2 is +0 (undriven). There the sine's share is
// +0 times a sine from +0 to 1, or a non-number only where x is one, which the first term
// already carries as the result; so (1 - d2) x is the result, and the sine is left out.
using taviromnivar::drivenAt;
inline double sineSaturate(double x, double d2, bool driven)
{
    return driven ? sineSaturate(x, d2) : (1.0 - d2) * x;
}

inline constexpr double kJoasvyrScale = 1.2533141373155;

// sin(c |c|) / |c| of an already clamped c scaled by kJoasvyrScale; the divisor is 1
// where c is exactly 0.
template <class Sine> inline double joasvyrCurve(double clamped, Sine&& sine)
{
    const double c = clamped * kJoasvyrScale;
    const double a = std::fabs(c);
    return sine(c * a) / (a == 0.0 ? 1.0 : a);
}

inline double librarySine(double z)
{
    return std::sin(z);
}

// Drive 0 to 0.5 fades the Joasvyr curve in (curveAmount), 0.5 to 1 fades from it to
// the sine of the clamped sample (sineAmount).
template <class Sine>
inline double blendedSaturate(double x, double curveAmount, double sineAmount, Sine&& sine)
{
    const double c = clampUnit(x);
    const double v = sine(c * kHalfPiWide);
    double curve = joasvyrCurve(c, sine);
    if (curveAmount < 1.0) curve = (1.0 - curveAmount) * x + curve * curveAmount;
    if (sineAmount > 0.0) curve = curve * (1.0 - sineAmount) + v * sineAmount;
    return curve;
}

// ---- Slew clips -----------------------------------------------------------------------

inline double simpleSlewClip(double x, double& lastSample, double th)
{
    const double diff = x - lastSample;
    if (diff > th) x = lastSample + th;
    if (-diff > th) x = lastSample - th;
    lastSample = x;
    keepFinite(lastSample);
    return x;
}

inline constexpr double kSlewGolden = 0.381966011250105;
inline constexpr double kSlewGoldenRest = 0.6180339887498949;

// Predicts the step from the two older steps and clips against the newest history
// value; the newest value then becomes a golden-ratio mix of input and output. The clip
// never carries the output past the input, seen from that history value: where the input
// lies between the two, the output is the input. Without this the clip could overshoot
// the input every sample, each time the other way, and the history would swing with it:
// a tone at half the rate that holds itself up after the input stops.
inline double predictiveSlewClip(double x, double& l1, double& l2, double& l3, double th)
{
    const double slew = (l2 - l3) * kSlewGolden - (l1 - l2) * kSlewGoldenRest + (x - l1);
    l3 = l2;
    l2 = l1;
    double out = x;
    if (slew > th)
        out = l1 + th;
    else if (-slew > th)
        out = l1 - th;
    out = neverPastInput(out, x, l1);
    l1 = x * kSlewGolden + out * kSlewGoldenRest;
    keepFinite(l1);
    keepFinite(l2);
    keepFinite(l3);
    return out;
}

// ---- Block set-up of the blended generations ------------------------------------------

struct BlendAmounts
{
    double curveAmount;
    double sineAmount;
    double levelSpan;
};

inline BlendAmounts blendAmounts(float drive)
{
    const double drive2 = static_cast<double>(drive) * 2.0;
    const double curveAmount = inlineFmin(1.0, drive2);
    return {curveAmount, inlineFmax(0.0, drive2 - 1.0), 5.0 - curveAmount};
}

// Whether a blend is driven: undriven (Drive at 0), the curve's share is +0 and the sine's
// not above 0.
inline bool blendDriven(const BlendAmounts& blend)
{
    return drivenAt(blend.curveAmount) || blend.sineAmount > 0.0;
}

// blendedSaturate with the library's sine, for a block that knows whether its blend is
// driven. Undriven, the sine of the clamped sample is not used, and the curve's term is +0
// times a finite curve (a sample that is not a number is clamped to 1 first), a zero that
// leaves (1 - curveAmount) x as it is; where that is a zero, the library's sine of a zero
// is that zero, so the curve has its sign. So (1 - curveAmount) x is the result, and both
// sines are left out.
inline double blendedSaturate(double x, const BlendAmounts& blend, bool driven)
{
    return driven ? blendedSaturate(x, blend.curveAmount, blend.sineAmount, librarySine)
                  : (1.0 - blend.curveAmount) * x;
}

// The output level is applied only below 1 (a single-precision comparison).
inline void applyOutputLevel(double& left, double& right, float output)
{
    if (output < 1.0f)
    {
        left *= static_cast<double>(output);
        right *= static_cast<double>(output);
    }
}
} // namespace taviromnivar::tonecolor
