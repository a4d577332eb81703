// What the digital lo-fi effects share: the move of a sample onto a coarse grid by
// counted steps, the floor onto a power-of-two grid, the quadratic spline through three
// decimated points (the unlisted family's), the sample-and-hold clock of the continuous crushers, the
// decimating low-pass and low-shelf cut of the later resolution reducers, and the
// logarithmic compander with the constant 255.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/TapeFrame.h"
#include "host/effects/shared/UnlistedCommon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace taviromnivar::lofi
{
using ::taviromnivar::kLoFiCategory;

// ---- Grids ----------------------------------------------------------------------------

// More steps than any sample within a few times full scale needs, even on the finest
// grid the effects use (2^-12 per step: 32 times full scale).
inline constexpr double kMaxGridSteps = 131072.0;

// A positive finite x as units * 2^low with units odd.
struct BinaryUnits
{
    std::uint64_t units = 0;
    int low = 0;
};

constexpr BinaryUnits binaryUnits(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int field = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (field != 0)
    {
        mantissa |= std::uint64_t{1} << 52;
        exponent = field - 1075;
    }
    const int zeros = std::countr_zero(mantissa);
    return {mantissa >> zeros, exponent + zeros};
}

// The result of counting steps away from zero from v, for v > 0 and a positive finite
// step, when the count is exact (see gridAwayFromZero): false when it may not be.
inline bool exactStepsAwayFromZero(double v, double step, double& result)
{
    constexpr std::uint64_t kWhole = std::uint64_t{1} << 53;
    if (!(step > 0.0) || !(v < std::numeric_limits<double>::infinity()) ||
        !(step < std::numeric_limits<double>::infinity()))
        return false;
    const BinaryUnits a = binaryUnits(v);
    const BinaryUnits b = binaryUnits(step);
    const int g = std::min(a.low, b.low);
    // 2^g a normal number, and the result well inside the range.
    if (g < -1022 || g > 900) return false;
    const int shiftA = a.low - g;
    const int shiftB = b.low - g;
    if (std::bit_width(a.units) + shiftA > 53 || std::bit_width(b.units) + shiftB > 53) return false;
    const std::uint64_t unitsV = a.units << shiftA;
    const std::uint64_t unitsStep = b.units << shiftB;
    // Every partial result lies between -step and v, so below 2^53 units: exact.
    const std::uint64_t steps = unitsV / unitsStep + (unitsV % unitsStep != 0 ? 1 : 0);
    if (steps > (kWhole - 1) / unitsStep) return false;
    const double unit = std::bit_cast<double>(static_cast<std::uint64_t>(g + 1023) << 52);
    result = static_cast<double>(steps * unitsStep) * unit;
    return true;
}

// What one run of subtractions of a step takes away within one binade (spacing U): the
// step rounded to whole units of U ("taken"), the same number each time unless the step
// falls halfway between two, and the floor a partial result must reach for the exact
// difference to stay in the binade (2^52 U up by the step rounded up, "ceiling"). The
// floor is infinite, so no run is counted, where U is not a normal number or the step
// does not lie below the binade.
struct BinadeRun
{
    double floor = std::numeric_limits<double>::infinity(); // (2^52 + ceiling) U
    double taken = 0.0;                                     // taken U
    double base = 0.0;                                      // (2^52 + ceiling - taken) U
    double inverse = 0.0; // 1 / (taken U): a first guess at the length of a run
    bool halfway = false;
};

// The run of the binade whose exponent field is field, for a positive finite step.
constexpr BinadeRun binadeRun(int field, double step)
{
    BinadeRun b;
    // The spacing 2^(field - 1075), for binades where it is a normal number.
    if (field < 53 || field >= 2047) return b;
    const double spacing = std::bit_cast<double>(static_cast<std::uint64_t>(field - 52) << 52);
    const double units = step * std::bit_cast<double>(static_cast<std::uint64_t>(2098 - field) << 52);
    if (!(units < 4503599627370496.0)) return b;
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(units));
    const double fraction = units - static_cast<double>(whole);
    // Halfway, the difference rounds to the even one of the two: from an even mantissa
    // that is the even one of whole and whole + 1, every time.
    b.halfway = fraction == 0.5;
    const std::uint64_t taken = b.halfway ? whole + (whole & 1) : whole + (fraction > 0.5 ? 1 : 0);
    if (taken == 0) return b;
    const std::uint64_t ceiling = whole + (fraction > 0.0 ? 1 : 0);
    // Whole numbers of units below 2^53: every one of these is exact.
    constexpr std::uint64_t kLead = std::uint64_t{1} << 52;
    b.floor = static_cast<double>(static_cast<std::int64_t>(kLead + ceiling)) * spacing;
    b.taken = static_cast<double>(static_cast<std::int64_t>(taken)) * spacing;
    b.base = static_cast<double>(static_cast<std::int64_t>(kLead + ceiling - taken)) * spacing;
    b.inverse = 1.0 / b.taken;
    return b;
}

// The partial result r > 0 (bits its bits) after the run of subtractions that start from
// it and stay in its binade, every one of them but the last; r itself when no run is
// counted there. Subtraction i of the run stays in the binade while the exact difference
// does, while r - (i - 1) taken U is at least the floor; the run ends on the floor plus
// what is left of the room above it in whole steps, less one step. Each of these
// differences is a whole number of units below 2^53, so exact.
inline double afterRun(const BinadeRun& b, std::uint64_t bits, double r)
{
    // Both tests at once: whether a binade is halfway changes from one to the next.
    const bool belowFloor = !(r >= b.floor);
    const bool oddHalfway = b.halfway & ((bits & 1) != 0);
    if (belowFloor | oddHalfway) return r;
    const double room = r - b.floor;
    // The guess is within one of the whole quotient, which the corrections reach.
    const double runs = static_cast<double>(static_cast<std::int64_t>(room * b.inverse));
    double left = room - runs * b.taken;
    while (left < 0.0) left += b.taken;
    while (left >= b.taken) left -= b.taken;
    return left + b.base;
}

// What the count of steps leaves of v > 0: the first partial result at or below zero,
// each partial result the rounded difference of the one before and the step. While a
// partial result stays within one binade, the subtractions are counted by runs
// (afterRun).
inline double remainderAfterSteps(double v, double step)
{
    double r = v;
    if (!(step > 0.0) || !(step < std::numeric_limits<double>::infinity()))
    {
        do r -= step;
        while (r > 0.0);
        return r;
    }
    for (;;)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
        r = afterRun(binadeRun(static_cast<int>(bits >> 52), step), bits, r);
        r -= step;
        if (!(r > 0.0)) return r;
    }
}

// Moves v away from zero onto the next whole number of steps by subtracting (or adding)
// the step one at a time, so the result carries the error of that arithmetic; a value on
// a step stays (apart from that error). A value that would take more than kMaxGridSteps
// steps, an infinite one among them, is moved by the same rule in one division, so the
// count stays bounded; a step of 0 or below takes that way too, and one that is not a
// number ends the count at once. A NaN sample passes unchanged.
//
// When the count is long, it is usually exact: v and the step are whole multiples of one
// power of two g, fewer than 2^53 of them, so every subtraction of the count is exact and
// it ends at ceil(v / step) steps, which whole numbers give at once (exactStepsAwayFromZero); otherwise the
// count goes by runs of subtractions (remainderAfterSteps).
inline double gridAwayFromZero(double v, double step)
{
    if (std::fabs(v) > step * kMaxGridSteps)
        return std::ceil(std::fabs(v) / step) * step * (v > 0.0 ? 1.0 : -1.0);
    double exact = 0.0;
    if (v != 0.0 && exactStepsAwayFromZero(std::fabs(v), step, exact)) return v > 0.0 ? exact : -exact;
    if (v > 0.0) v -= remainderAfterSteps(v, step);
    if (v < 0.0) v += remainderAfterSteps(-v, step);
    return v;
}

// gridAwayFromZero for one fixed step, with the runs of the binades a count can pass
// through worked out once, when the step is set.
class StepCount
{
public:
    explicit constexpr StepCount(double s) : step(s)
    {
        if (!(step > 0.0) || !(step < std::numeric_limits<double>::infinity())) return;
        counted = true;
        lowest = static_cast<int>(std::bit_cast<std::uint64_t>(step) >> 52);
        // The exact count takes v and the step as whole numbers of 2^g with g at most the
        // step's lowest bit, fewer than 2^53 of them: from 2^(53 + that bit) up, v has too
        // many.
        const int exactTop = 53 + binaryUnits(step).low;
        noExactFrom = exactTop <= 1023
                          ? std::bit_cast<double>(static_cast<std::uint64_t>(exactTop + 1023) << 52)
                          : std::numeric_limits<double>::infinity();
        for (int i = 0; i < kBinades; ++i) binades[i + 1] = binadeRun(lowest + i, step);
    }

    double awayFromZero(double v) const
    {
        if (!counted) return gridAwayFromZero(v, step);
        if (std::fabs(v) > step * kMaxGridSteps)
            return std::ceil(std::fabs(v) / step) * step * (v > 0.0 ? 1.0 : -1.0);
        double exact = 0.0;
        if (v != 0.0 && exactStepsAwayFromZero(std::fabs(v), step, exact)) return v > 0.0 ? exact : -exact;
        if (v > 0.0) v -= remainder(v);
        if (v < 0.0) v += remainder(-v);
        return v;
    }

    // awayFromZero of values[k] on counts[k] for each k where wanted[k], in place: the
    // same results. A long count is a chain of steps each waiting on the one before, so
    // the counts of the values run interleaved, each one's steps between the others'.
    template <int N>
    static void awayFromZeroEach(const StepCount* const (&counts)[N], double (&values)[N],
                                 const bool (&wanted)[N])
    {
        double r[N];
        bool tookCount[N];
        bool any = false;
        for (int k = 0; k < N; ++k)
        {
            r[k] = 0.0;
            tookCount[k] = false;
            if (!wanted[k]) continue;
            const StepCount& c = *counts[k];
            const double v = values[k];
            // The cases that take no count, as awayFromZero takes them.
            if (!c.counted || std::fabs(v) > c.step * kMaxGridSteps || !(std::fabs(v) > 0.0))
            {
                values[k] = c.awayFromZero(v);
                continue;
            }
            double exact = 0.0;
            if (std::fabs(v) < c.noExactFrom && exactStepsAwayFromZero(std::fabs(v), c.step, exact))
            {
                values[k] = v > 0.0 ? exact : -exact;
                continue;
            }
            r[k] = std::fabs(v);
            tookCount[k] = any = true;
        }
        // Every count takes a step each turn, one that has ended too (its value at or below
        // zero, which no run changes), its result dropped: no branch hangs on which counts
        // are still going. Each count's value and whether it is still going (all ones or
        // zeros) stay in vector registers, where the choice between its old and new value
        // takes no branch either.
        __m128d rLane[N];
        __m128d counting[N];
        for (int k = 0; k < N; ++k)
        {
            rLane[k] = _mm_set_sd(r[k]);
            counting[k] = _mm_castsi128_pd(_mm_set1_epi64x(-static_cast<long long>(tookCount[k])));
        }
        const auto turn = [&]<std::size_t... K>(std::index_sequence<K...>)
        {
            int going = 0;
            (
                [&]
                {
                    const __m128d stepped = _mm_set_sd(counts[K]->remainderStep(_mm_cvtsd_f64(rLane[K])));
                    rLane[K] =
                        _mm_or_pd(_mm_and_pd(counting[K], stepped), _mm_andnot_pd(counting[K], rLane[K]));
                    counting[K] = _mm_and_pd(counting[K], _mm_cmpgt_sd(stepped, _mm_setzero_pd()));
                    going |= _mm_movemask_pd(counting[K]) & 1;
                }(),
                ...);
            return going != 0;
        };
        while (any) any = turn(std::make_index_sequence<N>{});
        for (int k = 0; k < N; ++k) r[k] = _mm_cvtsd_f64(rLane[k]);
        for (int k = 0; k < N; ++k)
            if (tookCount[k])
            {
                const double v = values[k];
                values[k] = v > 0.0 ? v - r[k] : v + r[k];
            }
    }

private:
    // A count starts at most kMaxGridSteps = 2^17 steps away from zero, so within 18
    // binades above that of the step; the binades below the step count no runs.
    static constexpr int kBinades = 20;

    // The run of binade field, from the table: entry i + 1 for the binade i above that of
    // the step, entry 0 (no run) for every binade below it, as binadeRun gives there
    // (the step is at least 2^53 of their units).
    BinadeRun runOf(int field) const
    {
        const int above = field - lowest + 1;
        const int i = above & ~(above >> 31);
        return i <= kBinades ? binades[i] : binadeRun(field, step);
    }

    // One step of remainder: the run of r's binade and the subtraction after it.
    double remainderStep(double r) const
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
        // The binade of |r|: a value at or below zero, in a count that has ended, takes
        // no run (it lies below every floor).
        r = afterRun(runOf(static_cast<int>((bits >> 52) & 0x7ff)), bits, r);
        return r - step;
    }

    // remainderAfterSteps(v, step).
    double remainder(double v) const
    {
        double r = v;
        for (;;)
        {
            r = remainderStep(r);
            if (!(r > 0.0)) return r;
        }
    }

    double step;
    bool counted = false;
    int lowest = 0;
    // Where exactStepsAwayFromZero starts to give false on every value.
    double noExactFrom = 0.0;
    BinadeRun binades[kBinades + 1]{};
};

// The largest whole number of grid points not above scale × x + offset, back in units
// of x.
inline double gridFloor(double x, double scale, double offset)
{
    return std::floor(scale * x + offset) / scale;
}

// The same for both channels, one lane each.
inline StereoPair gridFloor(StereoPair x, double scale, double offset)
{
    return pairFloor(scale * x + offset) / scale;
}

// The same in functions compiled for AVX, the floor in one step (the floored value is a
// sum, never a signalling non-number, so it is pairFloor's).
[[gnu::target("avx"), gnu::always_inline]] inline StereoPair gridFloorInAvx(StereoPair x, double scale,
                                                                            double offset)
{
    return pairFloorInAvx(scale * x + offset) / scale;
}

// A power-of-two grid set by a bipolar control c (-1..1): 16 bits at the centre, fewer
// towards either end down to half a bit; below the centre half a grid step is added
// before the floor.
struct PowerGrid
{
    double scale = 1.0;
    double offset = 0.0;

    explicit PowerGrid(double c)
    {
        scale = std::pow(2.0, std::clamp(16.0 * (1.0 - std::fabs(c)), 0.5, 16.0));
        offset = c < 0.0 ? 0.5 / scale : 0.0;
    }
    double operator()(double x) const { return gridFloor(x, scale, offset); }
    StereoPair operator()(StereoPair x) const { return gridFloor(x, scale, offset); }
    // The pair's floor in functions compiled for AVX.
    [[gnu::target("avx")]] StereoPair inAvx(StereoPair x) const { return gridFloorInAvx(x, scale, offset); }
};

// ---- Splines --------------------------------------------------------------------------

// The three most recent points of a decimated signal, newest first. Its at(t) is twice the
// uniform quadratic B-spline through them at position t (0..1):
// (1 - t)² oldest + (1 + 2 t (1 - t)) middle + t² newest.
using SplinePoints = GlideHistory;

// ---- The sample-and-hold clock of the continuous crushers -----------------------------

// A capture clock shared by both channels whose speed and quantisation step glide by
// 1/1000 per sample towards their targets. On a capture the held value is taken at the
// crossing instant between the previous and the current input, and the capture frame
// itself is softened against the value held before.
struct HoldClock
{
    struct Targets
    {
        double blend = 0.0;     // share of the new held value on a capture frame
        double increment = 0.0; // phase added per sample
        double step = 0.0;      // quantisation step
    };

    // Rate 1 captures once per sample at 44.1 kHz (never faster at higher rates), Rate 0
    // once every 2000 samples; Rez 1 leaves the samples alone, Rez 0 steps by a third.
    // A frame captures once at most, so below 44.1 kHz the increment is held at 1: more
    // would leave the phase a little further past 1 on every frame, and the capture,
    // which weighs the two inputs by that overshoot, would reach ever further beyond them.
    static Targets targets(float rate, float rez, double scale)
    {
        Targets t;
        const double c = std::min(1.0, std::pow(static_cast<double>(rate), 3.0) + 0.0005);
        t.blend = (c + 1.0) * 0.5;
        t.increment = std::min(c / scale, 1.0);
        t.step = std::pow(1.0 - static_cast<double>(rez), 3.0) / 3.0;
        return t;
    }

    double lastSampleL = 0.0;
    double heldSampleL = 0.0;
    double lastSampleR = 0.0;
    double heldSampleR = 0.0;
    double holdPhase = 0.0;
    double holdIncrement = 0.0;
    double quantStep = 0.0;

    // One frame: the glides, the phase and the hold outputs of the two inputs.
    void hold(const Targets& t, double inL, double inR, double& outL, double& outR)
    {
        holdIncrement = (holdIncrement * 999.0 + t.increment) / 1000.0;
        quantStep = (quantStep * 999.0 + t.step) / 1000.0;
        holdPhase += holdIncrement;
        outL = heldSampleL;
        outR = heldSampleR;
        if (holdPhase > 1.0)
        {
            holdPhase -= 1.0;
            const double f = holdPhase;
            const double newL = f * lastSampleL + (1.0 - f) * inL;
            const double newR = f * lastSampleR + (1.0 - f) * inR;
            outL = t.blend * newL + (1.0 - t.blend) * heldSampleL;
            outR = t.blend * newR + (1.0 - t.blend) * heldSampleR;
            heldSampleL = newL;
            heldSampleR = newR;
        }
    }

    // Both values onto the glided grid and scaled down by its step, once the step is
    // coarse enough to matter.
    void quantise(double& vL, double& vR) const
    {
        if (!(quantStep > 0.0005)) return;
        vL = gridAwayFromZero(vL, quantStep) * (1.0 - quantStep);
        vR = gridAwayFromZero(vR, quantStep) * (1.0 - quantStep);
    }

    void remember(double inL, double inR)
    {
        lastSampleL = inL;
        lastSampleR = inR;
    }
};

// ---- Decimating filters ---------------------------------------------------------------

// The block values of the decimating low-pass ("Bright") and low-shelf cut ("Bassis"):
// the per-frame share of each and the divisor that restores its level.
struct DecimatingSettings
{
    double brightShare = 1.1; // above 1: the low-pass is off
    double brightDivisor = 1.0;
    double bassShare = 0.0; // 0: the cut is off
    double bassDivisor = 1.0;

    DecimatingSettings(float bright, float bassis, double scale)
    {
        const double b = (1.0 - std::pow(static_cast<double>(bright), 2.0)) * 4.0 * scale;
        double f = 999999.0;
        if (b > 1.0)
        {
            f = static_cast<double>(truncateToInt(b));
            brightShare = 0.99999999 / f;
        }
        brightDivisor = 1.0 - f / (f + 1.0) * brightShare;
        double h = std::pow(static_cast<double>(bassis), 4.0) * 0.25 / scale;
        const double m = h > 1e-6 ? static_cast<double>(truncateToInt(1.0 / h)) : 999999.0;
        if (h > 0.0) h = 0.99999999 / m;
        bassShare = h;
        bassDivisor = 1.0 - m / (m + 1.0) * h;
    }
    bool brightOn() const { return brightShare < 1.0; }
    bool bassOn() const { return bassShare > 0.0; }
};

// One decimating stage for both channels: each channel's input is summed, scaled, until
// the shared phase passes the divisor, when the sum becomes a new spline point.
struct DecimatedPair
{
    double sumL = 0.0;
    double sumR = 0.0;
    double phase = 0.0;
    SplinePoints pointsL;
    SplinePoints pointsR;

    void feed(double inL, double inR, double inputShare, double share, double divisor)
    {
        sumL += inL * inputShare;
        sumR += inR * inputShare;
        phase += share;
        if (phase > divisor)
        {
            pointsL.push((0.5 - share * 0.082) * sumL);
            pointsR.push((0.5 - share * 0.082) * sumR);
            sumL = sumR = phase = 0.0;
        }
    }
};

// The low-pass and the cut, once before the hold stage (pass 0, whose low-pass sums half
// of its input) and once after it (pass 1). The low-pass gives twice the spline, the cut
// takes the spline away, each over its divisor.
struct DecimatingFilters
{
    DecimatedPair bright[2];
    DecimatedPair bass[2];

    void run(int pass, const DecimatingSettings& k, double& left, double& right)
    {
        if (k.brightOn())
        {
            DecimatedPair& d = bright[pass];
            d.feed(left, right, (pass == 0 ? 0.5 : 1.0) * k.brightShare, k.brightShare, k.brightDivisor);
            left = d.pointsL.at(d.phase) / k.brightDivisor;
            right = d.pointsR.at(d.phase) / k.brightDivisor;
        }
        if (k.bassOn())
        {
            DecimatedPair& d = bass[pass];
            d.feed(left, right, k.bassShare, k.bassShare, k.bassDivisor);
            left = (left - 0.5 * d.pointsL.at(d.phase)) / k.bassDivisor;
            right = (right - 0.5 * d.pointsR.at(d.phase)) / k.bassDivisor;
        }
    }
};

// ---- The logarithmic samplers ---------------------------------------------------------

// The controls of Mebraesk and Mebraesk2.
enum SamplerControl
{
    kDeFreq,
    kPoarkViark,
    kDryWet,
    kSamplerControlCount
};

// What one channel of either sampler carries: the previous dry input, the held value and
// the hold output of the frame before.
struct SamplerChannel
{
    double lastSample = 0.0;
    double heldSample = 0.0;
    double lastHoldOut = 0.0;
};

// ---- The logarithmic compander --------------------------------------------------------

// ln(255 |v| + 1) / ln 255 with the sign of v, v first held to -1..1: full scale
// companded is 1.0007063189269452, slightly above 1.
inline double compand255(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    if (v > 0.0) return std::log(v * 255.0 + 1.0) / std::log(255.0);
    if (v < 0.0) return -std::log(std::fabs(v) * 255.0 + 1.0) / std::log(255.0);
    return v;
}

// (256^|v| - 1) / 255 with the sign of v, v first held to -1..1; 0 for 0.
inline double expand256(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    if (v > 0.0) return (std::pow(256.0, v) - 1.0) / 255.0;
    if (v < 0.0) return -(std::pow(256.0, std::fabs(v)) - 1.0) / 255.0;
    return 0.0;
}
} // namespace taviromnivar::lofi
