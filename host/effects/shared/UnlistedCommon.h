// What the effects that are compiled in but never offered share: their category, the
// sine and arcsine series, the correction of a shaped value by the differences of its
// own shaping error, the one-pole filter element, the gliding three-value gains, the
// zero-crossing gate and the frame end with separated seeds and the fine dither.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
inline constexpr const char* kUnclassifiedCategory = "Unclassified";

// ---- Series ---------------------------------------------------------------------------

// The odd Taylor polynomial of the sine through the 21st power.
inline double sineTaylor21(double q)
{
    constexpr double c[11] = {1.0,
                              -0.16666666666666666,
                              0.008333333333333333,
                              -0.0001984126984126984,
                              2.7557319223985893e-06,
                              -2.505210838544172e-08,
                              1.6059043836821613e-10,
                              -7.647163731819816e-13,
                              2.8114572543455206e-15,
                              -8.22063524662433e-18,
                              1.957294106339126e-20};
    const double q2 = q * q;
    double sum = c[10];
    for (int i = 9; i >= 0; --i) sum = sum * q2 + c[i];
    return sum * q;
}

// The Maclaurin series of the arcsine through the 21st power.
inline double arcsineTaylor21(double x)
{
    constexpr double c[11] = {1.0,
                              0.16666666666666666,
                              0.075,
                              0.044642857142857144,
                              0.030381944444444444,
                              0.022372159090909092,
                              0.017352764423076924,
                              0.01396484375,
                              0.011551800896139705,
                              0.009761609529194078,
                              0.008390335809616815};
    const double x2 = x * x;
    double sum = c[10];
    for (int i = 9; i >= 0; --i) sum = sum * x2 + c[i];
    return sum * x;
}

inline double limitTo(double x, double limit)
{
    return std::max(-limit, std::min(limit, x));
}

// ---- Curvature correction -------------------------------------------------------------

// The factor that reshapes y, the shaped value of x, from the differences of the shaping
// error; h holds the error and its first three differences of the previous sample and
// takes this sample's.
inline double curvatureFactor(double x, double y, double* h)
{
    const double e = x - y;
    const double d1 = h[0] - e;
    const double d2 = h[1] - d1;
    const double d3 = h[2] - d2;
    const double factor =
        std::fabs(d2) * 0.0618 + 1.0 - std::fabs(d3) * 0.05982 + std::fabs(h[3] - d3) * 0.0206;
    h[0] = e;
    h[1] = d1;
    h[2] = d2;
    h[3] = d3;
    return factor;
}

// ---- Filter element -------------------------------------------------------------------

// A one-pole section with an outer state a and an inner state b: it passes x unchanged
// at c = 1 and has unity gain at zero frequency.
inline double filterElement(double x, double c, double& a, double& b)
{
    onePoleToward(b, x - a, c);
    const double w = (c * b + a) * (1.0 - c);
    const double y = x * c + w;
    a = c * y + w;
    return y;
}

// ---- Gliding values -------------------------------------------------------------------

// A phase that grows by step every sample and passes threshold on every period-th one.
struct PhaseStep
{
    double step = 1.0;
    double threshold = 0.0;
};

inline PhaseStep phaseStepFor(int32 period)
{
    // A period of 0 would make the step infinite: one sample is the shortest.
    const double n = static_cast<double>(std::max<int32>(period, 1));
    PhaseStep p;
    p.step = 0.99999999 / n;
    p.threshold = 1.0 - (n / (n + 1.0)) * p.step;
    return p;
}

// The glide period that "Smooth" sets: 64, 512 and 99999 samples at 0, 0.5 and 1 at
// 44.1 kHz, the first two longer at higher rates.
inline int32 smoothPeriod(double smooth, double overallscale)
{
    const double gap = (1.0 - smooth) * 0.25;
    return truncateToInt(1.0 / inlineFmax(gap * gap * gap / overallscale, 1e-5));
}

// The quadratic Bezier value from the oldest o to the newest n with the middle m as
// control point, plus the middle value once more.
template <class V> inline V bezierPlusMiddle(V o, V m, V n, double t)
{
    return m * 2.0 * (1.0 - t) * t + ((1.0 - t) * o * (1.0 - t) + m) + t * n * t;
}

// The last three targets of a gliding value, newest first.
struct GlideHistory
{
    double newest = 0.0;
    double middle = 0.0;
    double oldest = 0.0;

    void push(double target)
    {
        oldest = middle;
        middle = newest;
        newest = target;
    }
    double at(double t) const { return bezierPlusMiddle(oldest, middle, newest, t); }
};

// ---- Zero-crossing gate ---------------------------------------------------------------

// A gate whose hold time follows the signal's half-waves: a rise through zero loads a
// count of 66, each sample at or below zero adds one (at most 220); a loud sample loads
// the countdown from the count, which then falls by a fixed step per sample and fades the
// signal out once it is below 1.
struct ZeroCrossingGate
{
    static constexpr double kStep = 0.028331119964586;

    bool wasLow = false;
    int32 count = 0;
    double open = 0.0; // the countdown
    double gain = 0.0; // the gain last applied, 1 while fully open

    void countCrossings(double x)
    {
        if (x > 0.0)
        {
            if (wasLow) count = 66;
            wasLow = false;
        }
        else
        {
            count += 1;
            wasLow = true;
        }
        if (count > 220.9) count = 220;
    }

    void countDown(double x, double closedThreshold, double openThreshold)
    {
        const double level = std::fabs(x);
        if (gain == 0.0)
        {
            if (level > closedThreshold && open == 0.0)
                open = count;
            else
                open -= kStep;
        }
        else
        {
            if (level > openThreshold && count > open)
                open = count;
            else
                open -= kStep;
        }
        if (open < 0.0) open = 0.0;
    }

    double apply(double x)
    {
        if (open < 1.0)
        {
            const double g = open;
            gain = g;
            const double bend = (1.0 - std::cos(std::fabs(x))) * (1.0 - g);
            x = x > 0.0 ? x * g + bend : x * g - bend;
            if (g == 0.0) x = 0.0;
        }
        else
            gain = 1.0;
        return x;
    }
};

// ---- Frame end ------------------------------------------------------------------------

// A non-finite input sample would stay in a filter state or a feedback loop for good: it
// enters such effects as silence.
inline double finiteOrSilence(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// Advances the seeds with the separating step, then writes the two values: unchanged in
// the double operation, with the fine dither of each channel's advanced seed in the float
// one.
template <typename T>
inline void writeSeparated(double left, double right, uint32& seedL, uint32& seedR, T* outL, T* outR)
{
    advanceSeeds(seedL, seedR);
    spreadSeeds(seedL, seedR);
    *outL = finishSample<T>(left, seedL, kFineDither);
    *outR = finishSample<T>(right, seedR, kFineDither);
}

// Each seed advances once inside the standard dither (the double operation advances it
// all the same).
template <typename T>
inline void writeStandard(double left, double right, uint32& seedL, uint32& seedR, T* outL, T* outR)
{
    advanceSeeds(seedL, seedR);
    *outL = finishSample<T>(left, seedL);
    *outR = finishSample<T>(right, seedR);
}
} // namespace taviromnivar
