// The building blocks of the large algorithmic reverb series: rings of fixed length
// gathered in banks and walked as square grids (the left channel by rows, the right by
// columns from the last), the two-pole and sine low-pass stages, the five-line mix and
// the Bezier rebuild of the host-rate output from the last three tick results.
#pragma once

#include "host/effects/shared/ReverbFrame.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/HeldScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace taviromnivar
{
inline constexpr double kGoldenAllpass = 0.6180339887498949;
inline constexpr double kQuarterPi = 0.7853981633974483;

// A ring of length L: slots 0 to L hold the last L + 1 values; stored at the position,
// moved on (advanceRingPosition, back to 0 past L or below 0) and read there, it gives
// back the value stored L uses earlier.

// Many rings in one block of storage, each with its own position. Capacities gives each
// ring's longest length (its storage is that plus 5); a ring runs at that length unless
// a reverb chooses a shorter one per block.
template <const auto& Capacities> class Rings
{
public:
    static constexpr std::size_t count = Capacities.size();

    Rings()
    {
        position.fill(1);
        length = Capacities;
    }

    // Plain line: store, move on, read.
    double delay(std::size_t line, double x)
    {
        return storeAdvanceRead(slots + offsets[line], position[line], length[line], x);
    }

    // All-pass line with coefficient g: d is the value in the slot after the position,
    // w = x - g*d is stored, the position moves on and g*w + d comes out.
    double allpass(std::size_t line, double x, double g)
    {
        double* ring = slots + offsets[line];
        const int32 next = position[line] + 1 > length[line] ? 0 : position[line] + 1;
        const double d = ring[next];
        const double w = x - (g * d);
        ring[position[line]] = w;
        advanceRingPosition(position[line], length[line]);
        return (g * w) + d;
    }

    // A length within the ring's storage; the position keeps its place and returns to 0
    // at its next advance when it lies beyond the new length.
    void setLength(std::size_t line, int32 newLength)
    {
        length[line] = std::max(0, std::min(Capacities[line], newLength));
    }

    int32 lengthOf(std::size_t line) const { return length[line]; }

    // The slot at the position: the one the next store overwrites.
    double atPosition(std::size_t line) const
    {
        return slots[offsets[line] + static_cast<std::size_t>(position[line])];
    }

    // Every slot of the line to 0; the position keeps its place.
    void clear(std::size_t line)
    {
        double* ring = slots + offsets[line];
        std::fill(ring, slots + offsets[line + 1], 0.0);
    }
    int32 positionOf(std::size_t line) const { return position[line]; }

private:
    static constexpr std::array<std::size_t, Capacities.size() + 1> makeOffsets()
    {
        std::array<std::size_t, Capacities.size() + 1> result{};
        for (std::size_t i = 0; i < Capacities.size(); ++i)
            result[i + 1] = result[i] + static_cast<std::size_t>(Capacities[i]) + 5;
        return result;
    }
    static constexpr std::array<std::size_t, Capacities.size() + 1> offsets = makeOffsets();

    double slots[offsets[Capacities.size()]] = {};
    std::array<int32, Capacities.size()> position{};
    std::array<int32, Capacities.size()> length{};
};

// A pair of rings (left and right) sharing one position, whose length is chosen per
// block within the storage: the predelays and the bass delays.
template <int32 Capacity> struct SharedRing : DelayRingPair<Capacity + 5>
{
    SharedRing() : DelayRingPair<Capacity + 5>(1) {}
};

// A ring length taken from a block value: the integer part, held within 0..Capacity (an
// undefined value counts as 0), so a typed parameter beyond its range cannot move a
// position past the storage.
inline int32 ringLength(double ticks, int32 capacity)
{
    if (!(ticks > 0.0)) return 0;
    if (ticks > static_cast<double>(capacity)) return capacity;
    return static_cast<int32>(ticks);
}

// What a reverb network takes in: a non-finite sample would stay in its rings and
// feedback for the life of the instance, so the network takes silence in its place
// (the dry path still carries the sample as it came).
inline double networkInput(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// Grid walks: stage s, place p of an n-by-n grid stored row by row.
inline constexpr std::size_t leftCell(std::size_t n, std::size_t stage, std::size_t place)
{
    return (stage * n) + place;
}
inline constexpr std::size_t rightCell(std::size_t n, std::size_t stage, std::size_t place)
{
    return (place * n) + (n - 1 - stage);
}

// y = (1 - a)(s0 + s1) + a x; s1 = (x - s0 + s1) a / 2 with the old states; s0 = y.
// Its gain at DC is 1. Some reverbs give the complement as a constant of its own.
inline double twoPoleLowpass(double x, double a, double complement, double& s0, double& s1)
{
    const double y = (complement * (s0 + s1)) + (a * x);
    s1 = ((x - s0) + s1) * a * 0.5;
    s0 = y;
    return y;
}

inline double twoPoleLowpass(double x, double a, double& s0, double& s1)
{
    return twoPoleLowpass(x, a, 1.0 - a, s0, s1);
}

// k = |x/2| + 1/2; t = sin(s - x) k + s; s = t k; out t.
inline double sineLowpass(double x, double& s)
{
    const double k = std::fabs(x * 0.5) + 0.5;
    const double t = (std::sin(s - x) * k) + s;
    s = t * k;
    return t;
}

inline double clampQuarter(double v)
{
    return std::max(-0.25, std::min(0.25, v));
}

// Three sine stages per channel, evaluated left and right alternately.
inline void sineChain(double& xL, double& xR, double (&statesL)[3], double (&statesR)[3])
{
    for (int stage = 0; stage < 3; ++stage)
    {
        xL = sineLowpass(xL, statesL[stage]);
        xR = sineLowpass(xR, statesR[stage]);
    }
}

// out_i = 3 in_i - 2 (sum of the other four, in ascending order).
inline void householderMix(const double (&in)[5], double (&out)[5])
{
    for (std::size_t i = 0; i < 5; ++i)
    {
        double others = 0.0;
        bool first = true;
        for (std::size_t j = 0; j < 5; ++j)
        {
            if (j == i) continue;
            others = first ? in[j] : others + in[j];
            first = false;
        }
        out[i] = (3.0 * in[i]) - (2.0 * others);
    }
}

// out_i = 2 in_i - (sum of the other five, in ascending order).
inline void sixLineMix(const double (&in)[6], double (&out)[6])
{
    for (std::size_t i = 0; i < 6; ++i)
    {
        double others = 0.0;
        bool first = true;
        for (std::size_t j = 0; j < 6; ++j)
        {
            if (j == i) continue;
            others = first ? in[j] : others + in[j];
            first = false;
        }
        out[i] = (2.0 * in[i]) - others;
    }
}

// Stages 2 to 5 of the five-by-five tank walk: each stage takes the Householder mix of
// the stage before; the line `allpassLine` is an all-pass line with the golden gain. z
// holds what the first stage read, and then what the last stage read.
template <class TankRings>
inline void walkFiveLineTankStages(TankRings& tankL, TankRings& tankR, std::size_t allpassLine,
                                   double (&zL)[5], double (&zR)[5])
{
    for (std::size_t stage = 1; stage < 5; ++stage)
    {
        double mixL[5];
        double mixR[5];
        householderMix(zL, mixL);
        householderMix(zR, mixR);
        for (std::size_t place = 0; place < 5; ++place)
        {
            const std::size_t cellL = leftCell(5, stage, place);
            const std::size_t cellR = rightCell(5, stage, place);
            zL[place] = cellL == allpassLine ? tankL.allpass(cellL, mixL[place], kGoldenAllpass)
                                             : tankL.delay(cellL, mixL[place]);
            zR[place] = cellR == allpassLine ? tankR.allpass(cellR, mixR[place], kGoldenAllpass)
                                             : tankR.delay(cellR, mixR[place]);
        }
    }
}

// The five-by-five tank walk of the plate series: the first stage takes each line's
// input plus its fed-back value, the later stages as above. z holds what the last stage
// read.
template <class TankRings>
inline void walkFiveLineTank(TankRings& tankL, TankRings& tankR, const double (&feedbackL)[5],
                             const double (&feedbackR)[5], double regenGain, double inL, double inR,
                             std::size_t allpassLine, double (&zL)[5], double (&zR)[5])
{
    for (std::size_t place = 0; place < 5; ++place)
    {
        zL[place] = tankL.delay(leftCell(5, 0, place), (regenGain * feedbackL[place]) + inL);
        zR[place] = tankR.delay(rightCell(5, 0, place), (regenGain * feedbackR[place]) + inR);
    }
    walkFiveLineTankStages(tankL, tankR, allpassLine, zL, zR);
}

// The slow random modulation of a tank's all-pass line: the previous output is kept,
// the phase grows by the channel's seed and wraps once past a turn, and while the sine
// is positive the tap moves towards the previous tick's output, reaching it at the
// peak. Below, the tap is the output itself, or the same blend formed with the
// output on both sides where a reverb writes it that way.
struct AllpassDrift
{
    double phase = 0.0;
    double out = 0.0;
    double prev = 0.0;

    double tap(double u, uint32 seed, bool blendBelow)
    {
        prev = out;
        out = u;
        phase += static_cast<double>(seed) * 5e-14;
        if (phase > kTwoPi) phase -= kTwoPi;
        const double s = std::sin(phase) + 1.0;
        if (s < 1.0) return blendBelow ? ((1.0 - s) * u) + (s * u) : u;
        return ((1.0 - (s - 1.0)) * u) + ((s - 1.0) * prev);
    }
};

// A clip at +-0.222 (in units scaled by clipScale) with a short delay that grows with
// the level it follows: slots 0 to 89 are the ring, slot 95 the level.
struct LevelDelay
{
    double ring[96] = {};
    int32 position = 1;

    double apply(double v, double clipScale)
    {
        v *= clipScale;
        v = std::max(-0.222, std::min(0.222, v));
        ring[position] = v;
        ring[95] = std::fabs(((v * 0.25) - 0.5) * v * 0.5) + (ring[95] * 0.5);
        const double reach = ring[95] * 90.0;
        // The clip bounds the level, so the reach stays within a dozen slots.
        const int32 whole = std::max(0, std::min(88, floorToInt(reach)));
        const double fraction = reach - static_cast<double>(whole);
        int32 first = position - whole;
        if (first < 0) first += 90;
        int32 second = position - whole - 1;
        if (second < 0) second += 90;
        const double out = ((1.0 - fraction) * ring[first]) + (fraction * ring[second]);
        ++position;
        if (position >= 90) position = 0;
        return out / clipScale;
    }

    // What the ring holds, written at one clip scale, carried to a new one (within the
    // clip), so that it leaves at the level it went in at.
    void carry(double ratio) { carryScaled(ring, 90, ratio, 0.222); }
};

// The quadratic Bezier from the oldest through the middle to the newest tick result,
// plus the middle once more, at phase m (0 on a tick frame): a steady result v gives
// 2 v before any scaling.
inline double bezierThree(double oldest, double middle, double newest, double m)
{
    const double t = 1.0 - m;
    return (((t * oldest) + (m * middle)) * t) + middle + (((t * middle) + (m * newest)) * m);
}
} // namespace taviromnivar
