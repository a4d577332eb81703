// Shaping curves and small stages that several saturators, distortions and clippers
// use alike: the remembered-value clip stage, the noise-blended clip stage, the
// stacked sine shaper, the cubic stage, the folding sine curve, the two magnitude-power
// curves, the alternating one-pole highpass and the mode shaper that offers five of
// these curves by index.
#pragma once

#include "SaturationFrame.h"
#include "SquareSineCommon.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/RatesAbove48k.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::saturation
{
inline constexpr double kGolden = 1.618033988749894;
inline constexpr double kGoldenStep = 0.618033988749894;

// Stage loops are counted down by a parameter-derived amount; a value stored far
// outside 0..1 must not keep the audio thread in a loop. Past this many stages every
// curve here has long settled on its fixed point.
inline constexpr int kMostStages = 4096;

// A whole number from a double that stays defined for any input: NaN gives lowest.
inline int clampedIndex(double x, int lowest, int highest)
{
    if (!(x >= static_cast<double>(lowest))) return lowest;
    if (x >= static_cast<double>(highest)) return highest;
    return static_cast<int>(x);
}

inline double limited(double x, double bound)
{
    return std::max(-bound, std::min(bound, x));
}

// ---------------------------------------------------------------------------------
// The remembered-value clip stage: a sample over the threshold is replaced by a value
// that steers the remembered previous value towards the threshold, and the frame after
// a clip pulls the remembered value back. The stage runs one frame late.
struct ClipConstants
{
    double threshold;
    double a;
    double b;
    double c;
    double d;
};

inline constexpr ClipConstants kPlainClip{0.9549925859, 0.2609148, 0.7058208, 0.7390851, 0.2491717};
inline constexpr ClipConstants kGoldenClip{kGolden, 0.381966011250105, 1.0, 0.618033988749894,
                                           0.618033988749894};

struct ClipMemory
{
    double previous = 0.0;
    bool overPos = false;
    bool overNeg = false;
};

// W is the type the working sample is held in: every value given to x is rounded to it.
template <typename W> inline double clipStage(W& x, ClipMemory& m, const ClipConstants& k)
{
    if (m.overPos)
        m.previous = (m.previous > x) ? static_cast<double>(x) * k.a + k.b : m.previous * k.c + k.d;
    m.overPos = false;
    if (x > k.threshold)
    {
        m.overPos = true;
        x = static_cast<W>(m.previous * k.a + k.b);
    }
    if (m.overNeg)
        m.previous = (m.previous < x) ? static_cast<double>(x) * k.a - k.b : m.previous * k.c - k.d;
    m.overNeg = false;
    if (x < -k.threshold)
    {
        m.overNeg = true;
        x = static_cast<W>(m.previous * k.a - k.b);
    }
    const double out = m.previous;
    m.previous = static_cast<double>(x);
    return out;
}

// The slew limit of the golden stage: at most 0.618033988749894 per frame either way.
template <typename W> inline void goldenSlewLimit(W& x, double previous)
{
    if (static_cast<double>(x) - previous > kGoldenStep) x = static_cast<W>(previous + kGoldenStep);
    if (static_cast<double>(x) - previous < -kGoldenStep) x = static_cast<W>(previous - kGoldenStep);
}

template <typename W> inline void limitToFour(W& x)
{
    x = std::min(static_cast<W>(4), x);
    x = std::max(static_cast<W>(-4), x);
}

// The clip stage in double for both channels side by side, one in each lane of a pair:
// the remembered values in a pair and the two flags as lane masks, held for a block.
struct ClipMemoryPair
{
    using Flags = decltype(StereoPair{} < StereoPair{});

    StereoPair previous = {};
    Flags overPos = {};
    Flags overNeg = {};

    ClipMemoryPair() = default;
    explicit ClipMemoryPair(const ClipMemory& left, const ClipMemory& right)
        : previous(pairOf(left.previous, right.previous)), overPos(Flags{-left.overPos, -right.overPos}),
          overNeg(Flags{-left.overNeg, -right.overNeg})
    {
    }

    // Each lane of yes where its flag is set and of no where it is clear: the flags come
    // from comparisons, all ones or all zeros, so the bits choose it, without the tests a
    // choice on whole-number lanes takes lane by lane in the two-operand forms.
    static StereoPair chosen(Flags flag, StereoPair yes, StereoPair no)
    {
        using Bits = decltype(flag);
        return reinterpret_cast<StereoPair>((flag & reinterpret_cast<Bits>(yes)) |
                                            (~flag & reinterpret_cast<Bits>(no)));
    }

    void storeTo(ClipMemory& left, ClipMemory& right) const
    {
        left.previous = previous[0];
        right.previous = previous[1];
        left.overPos = overPos[0] != 0;
        right.overPos = overPos[1] != 0;
        left.overNeg = overNeg[0] != 0;
        right.overNeg = overNeg[1] != 0;
    }
};

// clipStage<double> lane by lane: each lane takes the branches its channel takes.
inline StereoPair clipStage(StereoPair& x, ClipMemoryPair& m, const ClipConstants& k)
{
    m.previous = m.overPos ? (m.previous > x ? x * k.a + k.b : m.previous * k.c + k.d) : m.previous;
    m.overPos = x > k.threshold;
    x = m.overPos ? m.previous * k.a + k.b : x;
    m.previous = m.overNeg ? (m.previous < x ? x * k.a - k.b : m.previous * k.c - k.d) : m.previous;
    m.overNeg = x < -k.threshold;
    x = m.overNeg ? m.previous * k.a - k.b : x;
    const StereoPair out = m.previous;
    m.previous = x;
    return out;
}

// goldenSlewLimit and limitToFour in double, lane by lane.
inline void goldenSlewLimit(StereoPair& x, StereoPair previous)
{
    x = x - previous > kGoldenStep ? previous + kGoldenStep : x;
    x = x - previous < -kGoldenStep ? previous - kGoldenStep : x;
}

inline void limitToFour(StereoPair& x)
{
    // std::min(4, x) and std::max(-4, x), with their choices for equal values.
    const StereoPair four = splat<StereoPair>(4.0);
    x = x < four ? x : four;
    x = -four < x ? x : -four;
}

// ---------------------------------------------------------------------------------
// The noise-blended clip stage: the replacement is blended with the threshold by a
// random amount from the channel's seed, the remembered value is lifted after a clip,
// and the output is limited to a level that drops while the stage works hard.
struct NoiseClipSettings
{
    double threshold; // f
    double reset;     // g
    double depth;     // n
    int spacing;
};

// The lift after a clip at a rate: floor(overallScale), 1 to 16.
inline int clipSpacing(double overallScale)
{
    return clampedIndex(std::floor(overallScale), 1, 16);
}

inline double noiseClipStage(double x, ClipMemory& m, const NoiseClipSettings& s, uint32 seed)
{
    const double A = 1.0 - seedToUnit(seed) * s.depth;
    const double B = 1.0 - A;
    const double H = A * s.threshold;
    if (m.overPos) m.previous = (m.previous > x) ? B * x + H : s.reset;
    m.overPos = false;
    if (x > s.threshold)
    {
        m.overPos = true;
        x = B * m.previous + H;
    }
    if (m.overNeg) m.previous = (x > m.previous) ? B * x - H : -s.reset;
    m.overNeg = false;
    if (x < -s.threshold)
    {
        m.overNeg = true;
        x = B * m.previous - H;
    }
    const double peak = std::fabs(m.previous - x);
    const double out = m.previous;
    m.previous = x;
    if (m.overPos || m.overNeg)
    {
        double sum = x;
        for (int i = 0; i < s.spacing; ++i) sum += x;
        m.previous = sum / s.spacing;
    }
    const double limit = s.reset / (peak * 1.3986013 + 1.0);
    return std::max(-limit, std::min(limit, out));
}

// noiseClipStage for both channels side by side, one in each lane, given each lane's
// seedToUnit: each lane takes the branches its channel takes.
inline StereoPair noiseClipStage(StereoPair x, ClipMemoryPair& m, const NoiseClipSettings& s, StereoPair unit)
{
    const StereoPair A = 1.0 - unit * s.depth;
    const StereoPair B = 1.0 - A;
    const StereoPair H = A * s.threshold;
    const StereoPair reset = splat<StereoPair>(s.reset);
    m.previous = ClipMemoryPair::chosen(m.overPos, m.previous > x ? B * x + H : reset, m.previous);
    m.overPos = x > s.threshold;
    x = m.overPos ? B * m.previous + H : x;
    m.previous = ClipMemoryPair::chosen(m.overNeg, x > m.previous ? B * x - H : -reset, m.previous);
    m.overNeg = x < -s.threshold;
    x = m.overNeg ? B * m.previous - H : x;
    const StereoPair peak = pairMagnitude(m.previous - x);
    const StereoPair out = m.previous;
    m.previous = x;
    const auto clipped = m.overPos | m.overNeg;
    if (anyLane(clipped))
    {
        StereoPair sum = x;
        for (int i = 0; i < s.spacing; ++i) sum += x;
        m.previous = ClipMemoryPair::chosen(clipped, sum / s.spacing, x);
    }
    // std::max(-limit, std::min(limit, out)) lane by lane, with its choices for equal values.
    const StereoPair limit = s.reset / (peak * 1.3986013 + 1.0);
    const StereoPair below = out < limit ? out : limit;
    return -limit < below ? below : -limit;
}

// ---------------------------------------------------------------------------------
// The stacked sine shaper: whole sine stages while more than one stage is left, then
// a bridge stage (a sine, or 1 - cos for negative counts) blended in by the fraction.
inline constexpr double kQuarter = 1.57079633;

struct SineStack
{
    double stageCount = 0.0;
    double fraction = 0.0;
};

// c in -1..4 for stored values 0..1: its signed square is the stage count, and the
// part of |c| above its last whole number (1 for a whole c of 1 or more) the fraction.
inline SineStack sineStackFor(double c)
{
    SineStack s;
    s.stageCount = c * std::fabs(c);
    s.fraction = std::fabs(c);
    for (int n = 0; s.fraction > 1.0 && n < kMostStages; ++n) s.fraction -= 1.0;
    return s;
}

inline double saturate(double h, const SineStack& s)
{
    double count = s.stageCount;
    for (int n = 0; count > 1.0 && n < kMostStages; ++n)
    {
        h = signedUnless(std::sin(std::min(std::fabs(h) * kQuarter, kQuarter)), h);
        count -= 1.0;
    }
    const double b = std::min(std::fabs(h) * kQuarter, kQuarter);
    const double bridge = s.stageCount > 0.0 ? std::sin(b) : 1.0 - std::cos(b);
    if (h > 0.0) return h * (1.0 - s.fraction) + bridge * s.fraction;
    return h * (1.0 - s.fraction) - bridge * s.fraction;
}

// The same for both channels, one lane each. While whole stages remain, each lane takes
// the double steps; the bridge alone runs side by side, its two sines (or cosines) one
// after the other. The angle is a magnitude, so a centred sound or one whose channels are
// each other's negative gives both lanes the same angle, and the right sine is the left's.
inline StereoPair saturate(StereoPair h, const SineStack& s)
{
    if (s.stageCount > 1.0) return pairOf(saturate(h[0], s), saturate(h[1], s));
    const StereoPair quarter = splat<StereoPair>(kQuarter);
    const StereoPair angle = pairMagnitude(h) * kQuarter;
    const StereoPair b = quarter < angle ? quarter : angle;
    StereoPair bridge;
    if (s.stageCount > 0.0)
    {
        const double sineL = std::sin(b[0]);
        bridge = pairOf(sineL, sineSharingArgument(b[1], b[0], sineL));
    }
    else
        bridge = 1.0 - pairOf(std::cos(b[0]), std::cos(b[1]));
    const StereoPair kept = h * (1.0 - s.fraction);
    const StereoPair added = bridge * s.fraction;
    return h > 0.0 ? kept + added : kept - added;
}

// ---------------------------------------------------------------------------------
// The largest share a rate-scaled one-pole coefficient takes: what the top of its control
// gives at 48 kHz, 44.1/48.
inline constexpr double kTopShareAt48k = 1.0 / kRateFactorAt48k;

// A one-pole lowpass coefficient of amount³ scaled by the rate. At 1 the memory follows
// its input exactly, so that the highpass, the input less the memory, takes all of it
// away: 44.1 kHz reaches that at the top of the control and 22.05 kHz from 0.79 up, where
// the effect fell silent; above 1 the memory overshoots, and from 2 on it no longer
// decays. The coefficient stops at what the top gives at 48 kHz, 0.919, where the
// highpass still lets the upper band through: from 48 kHz up, and at 44.1 kHz below 0.972,
// nothing changes.
inline double highpassAmount(double amount, double overallScale)
{
    const double a = std::pow(amount, 3.0) / overallScale;
    return a < kTopShareAt48k ? a : kTopShareAt48k;
}

// Two lowpass memories per channel, used on alternate frames; the highpass output is
// the sample minus the memory just updated. flip is shared by both channels. With the
// highpass moved to 0 the two memories would stop apart and sound on as a tone at half
// the rate: they let go instead (StoppedMemory.h).
struct AlternatingHighpass
{
    double lowpassAL = 0.0;
    double lowpassBL = 0.0;
    double lowpassAR = 0.0;
    double lowpassBR = 0.0;
    bool flip = true;

    void apply(double& sampleL, double& sampleR, double iirAmount, const StoppedMemoryRelease& release)
    {
        double& memoryL = flip ? lowpassAL : lowpassBL;
        double& memoryR = flip ? lowpassAR : lowpassBR;
        stepOrRelease(memoryL, sampleL, iirAmount, release);
        stepOrRelease(memoryR, sampleR, iirAmount, release);
        sampleL -= memoryL;
        sampleR -= memoryR;
    }
    void toggle() { flip = !flip; }
};

// The same with both channels' memories side by side, one lane each: the A memories in
// one pair, the B memories in another.
struct AlternatingPairHighpass
{
    StereoPair lowpassA;
    StereoPair lowpassB;
    bool flip;

    explicit AlternatingPairHighpass(const AlternatingHighpass& h)
        : lowpassA(pairOf(h.lowpassAL, h.lowpassAR)), lowpassB(pairOf(h.lowpassBL, h.lowpassBR)), flip(h.flip)
    {
    }
    void storeInto(AlternatingHighpass& h) const
    {
        h.lowpassAL = lowpassA[0];
        h.lowpassAR = lowpassA[1];
        h.lowpassBL = lowpassB[0];
        h.lowpassBR = lowpassB[1];
        h.flip = flip;
    }
    StereoPair apply(StereoPair sample, double iirAmount, const StoppedMemoryRelease& release)
    {
        StereoPair& memory = flip ? lowpassA : lowpassB;
        stepOrRelease(memory, sample, iirAmount, release);
        return sample - memory;
    }
    void toggle() { flip = !flip; }
};

// ---------------------------------------------------------------------------------
// One cubic stage: x (1 - (s x)^2) scaled, with s the stage's strength.
inline double cubicStage(double x, double strength, double gain)
{
    const double a = std::fabs(x) * strength;
    return (x - a * x * a) * gain;
}

// The folding sine curve sin(x |x|) / |x|: linear for small x, peaks near 0.851.
inline double foldingSine(double x)
{
    return squareSine(x);
}

// The same for both channels, one lane each: the products and divisors side by side, the
// two sines one after the other, then both quotients at once; each lane as foldingSine.
inline StereoPair foldingSine(StereoPair x)
{
    const StereoPair magnitude = pairMagnitude(x);
    const StereoPair divisor = x == 0.0 ? splat<StereoPair>(1.0) : magnitude;
    const StereoPair angle = magnitude * x;
    return pairOf(std::sin(angle[0]), std::sin(angle[1])) / divisor;
}

// limitedSquareSine for both channels, one lane each: the limit as std::min then
// std::max choose (a NaN giving the upper limit), then the curve as foldingSine.
inline StereoPair limitedSquareSine(StereoPair x)
{
    const StereoPair top = splat<StereoPair>(kSquareSineLimit);
    const StereoPair bottom = splat<StereoPair>(-kSquareSineLimit);
    const StereoPair below = x < top ? x : top;
    return foldingSine(bottom < below ? below : bottom);
}

// sin(m x pi/2) / m with m = |x|^0.25: lifts quiet material and rounds off the peaks.
inline double rootCurve(double x)
{
    const double m = std::pow(std::fabs(x), 0.25);
    if (m > 0.0) x = std::sin(m * x * kPi * 0.5) / m * 0.987654321;
    return x;
}

// sin(q x) / q with q = x^4: nearly linear for quiet material, bends near full scale.
inline double powerCurve(double x)
{
    const double q = std::pow(std::fabs(x), 4.0);
    if (q > 0.0) x = std::sin(q * x) / q * 1.1654321;
    return x;
}

// ---------------------------------------------------------------------------------
// Five curves chosen by index: 0 a plain sine, 1 one cubic stage, 2 the folding sine
// on a limited input, 3 the root curve, 4 the power curve; any other index passes x.
inline const char* const kShapeModes[] = {"Raetweing", "Kaegrong", "Joasvyr", "Flyn", "Zhusk"};
inline constexpr double kShapeModeMultiplier = 4.999;

inline double shapeByMode(double x, int mode, double stageGain)
{
    switch (mode)
    {
    case 0:
        return std::sin(limited(x, 1.570796326794897));
    case 1:
        return cubicStage(limited(x, 1.0), 0.6, stageGain);
    case 2:
        return limitedSquareSine(x);
    case 3:
        return rootCurve(x);
    case 4:
        return powerCurve(x);
    default:
        return x;
    }
}

// The last steps of the highpassed shapers: the output level when below 1, then the
// blend with the dry pair when the wet share is below 1.
inline void levelThenBlend(double& sampleL, double& sampleR, double dryL, double dryR, double outLevel,
                           double dryWet)
{
    if (outLevel < 1.0)
    {
        sampleL *= outLevel;
        sampleR *= outLevel;
    }
    if (dryWet < 1.0)
    {
        sampleL = dryL * (1.0 - dryWet) + sampleL * dryWet;
        sampleR = dryR * (1.0 - dryWet) + sampleR * dryWet;
    }
}

// The same for both channels side by side, one lane each.
inline StereoPair levelThenBlend(StereoPair wet, StereoPair dry, double outLevel, double dryWet)
{
    if (outLevel < 1.0) wet *= outLevel;
    if (dryWet < 1.0) wet = dry * (1.0 - dryWet) + wet * dryWet;
    return wet;
}
} // namespace taviromnivar::saturation
