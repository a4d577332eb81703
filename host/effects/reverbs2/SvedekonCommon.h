// What the two low-CPU matrix reverbs share: sixteen single-precision delay lines per
// channel in four groups of four joined by doubling four-by-four matrices, the 48 kHz
// tick clock with linear interpolation between ticks, and the distance filter, a chain
// of averaging stages preset with the current value whenever new stages come into use.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/DelayRing.h"
#include <array>

namespace taviromnivar::reverbs2
{
inline constexpr float kTickThreshold = 0.9999999f;

template <const int32 (&Ring)[16]>
inline constexpr auto kRingOffsets = []
{
    std::array<int32, 17> offsets{};
    for (int k = 0; k < 16; ++k) offsets[k + 1] = offsets[k] + Ring[k] + 4;
    return offsets;
}();
template <const int32 (&Ring)[16]> constexpr int32 ringOffsetOf(int letter)
{
    return kRingOffsets<Ring>[letter];
}

// Lines A to P; line k of each group feeds line k of the next. A line of ring length N
// gives back what was written N − 1 ticks earlier. Left and right share the positions.
template <const int32 (&Ring)[16]> class MatrixLines
{
public:
    static constexpr int32 kStorage = ringOffsetOf<Ring>(16);

    float* cellsL(int letter) { return lineL + ringOffsetOf<Ring>(letter); }
    float* cellsR(int letter) { return lineR + ringOffsetOf<Ring>(letter); }
    void advance(int letter) { advanceRingPosition(writePos[letter], Ring[letter] - 1); }
    // The cell that the position reaches at its next advance.
    int32 nextPosition(int letter) const
    {
        const int32 next = writePos[letter] + 1;
        return next < 0 || next > Ring[letter] - 1 ? 0 : next;
    }

    // A plain delay of both channels.
    void operate(int letter, float inL, float inR, float& outL, float& outR)
    {
        cellsL(letter)[writePos[letter]] = inL;
        cellsR(letter)[writePos[letter]] = inR;
        advance(letter);
        outL = cellsL(letter)[writePos[letter]];
        outR = cellsR(letter)[writePos[letter]];
    }

    // Groups 2, 3 and 4, each line fed twice its tap minus the sum of the four taps;
    // the taps become group 4's outputs.
    void matrices(float (&tapL)[4], float (&tapR)[4], float& termL, float& termR)
    {
        for (int group = 1; group < 4; ++group)
        {
            termL = -(((tapL[0] + tapL[1]) + tapL[2]) + tapL[3]);
            termR = -(((tapR[0] + tapR[1]) + tapR[2]) + tapR[3]);
            for (int k = 0; k < 4; ++k)
            {
                const int letter = group * 4 + k;
                cellsL(letter)[writePos[letter]] = 2.0f * tapL[k] + termL;
                cellsR(letter)[writePos[letter]] = 2.0f * tapR[k] + termR;
            }
            for (int k = 0; k < 4; ++k)
            {
                const int letter = group * 4 + k;
                advance(letter);
                tapL[k] = cellsL(letter)[writePos[letter]];
                tapR[k] = cellsR(letter)[writePos[letter]];
            }
        }
    }

    float lineL[kStorage] = {};
    float lineR[kStorage] = {};
    int32 writePos[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// From "Distnce": (value × 7.28)² in single precision, split into whole stages and a fraction.
struct DistanceSetting
{
    int32 stages = 0;
    float fraction = 0.0f;
};

inline DistanceSetting distanceOf(float distnce)
{
    const float product = static_cast<float>(unitRange(distnce)) * 7.28f;
    const float distance = product * product;
    DistanceSetting s;
    s.stages = truncateToInt(static_cast<double>(distance));
    if (s.stages > 52) s.stages = 52;
    s.fraction = distance - static_cast<float>(s.stages);
    return s;
}

// Element 1 is the half stage, elements 2 to 53 the whole stages; element 0 takes the
// input. W is the precision of the running value.
struct DistanceFilter
{
    float distanceL[54] = {};
    float distanceR[54] = {};
    int32 distanceFilled = 0;

    template <typename W> void run(W& mixL, W& mixR, const DistanceSetting& s)
    {
        const bool preset = distanceFilled < s.stages;
        channel(distanceL, mixL, s, preset);
        channel(distanceR, mixR, s, preset);
        if (preset) distanceFilled = s.stages;
    }

private:
    template <typename W> void channel(float (&d)[54], W& mix, const DistanceSetting& s, bool preset) const
    {
        d[0] = static_cast<float>(mix);
        d[1] = static_cast<float>((static_cast<W>(d[1]) + mix) * static_cast<W>(0.5));
        const W half = static_cast<W>(d[1]);
        W v =
            static_cast<W>(static_cast<float>(mix) * (1.0f - s.fraction)) + half * static_cast<W>(s.fraction);
        if (preset)
            for (int i = distanceFilled; i < 52; ++i) d[2 + i] = static_cast<float>(v);
        for (int i = s.stages - 1; i >= 0; --i)
        {
            v = (v + static_cast<W>(d[2 + i])) * static_cast<W>(0.5);
            d[2 + i] = static_cast<float>(v);
        }
        mix = v;
    }
};

// The 48 kHz clock and the last two tick results of each channel.
struct TickOutputs
{
    float tickPhase = 0.0f;
    float prevTickOutL = 0.0f;
    float tickOutL = 0.0f;
    float prevTickOutR = 0.0f;
    float tickOutR = 0.0f;

    // Moves the clock on; true when this frame runs a tick.
    bool advance(float tickStep)
    {
        tickPhase = tickPhase + tickStep;
        return tickPhase > kTickThreshold;
    }

    void push(float left, float right)
    {
        prevTickOutL = tickOutL;
        tickOutL = left;
        prevTickOutR = tickOutR;
        tickOutR = right;
        tickPhase = 0.0f;
    }

    float outL(float factor) const { return prevTickOutL + (tickOutL - prevTickOutL) * factor; }
    float outR(float factor) const { return prevTickOutR + (tickOutR - prevTickOutR) * factor; }
};

// The step of the clock at a rate, from the step that keeps it at 48 kHz (each effect
// works that out in its own precision, which differs in the last bit at some rates).
// The network steps on whole frames, at most the rate of 48 kHz. Where the fewest frames
// that keep it there leave it below 44.1 kHz (two frames a step at 64 kHz: 32 kHz, and a
// tail half as long again as at 48 kHz), it takes a frame fewer and runs faster instead.
inline float tickStepAt(float sampleRate, float tickStep)
{
    TickOutputs clock;
    int32 frames = 1;
    while (!clock.advance(tickStep) && frames < 64) ++frames;
    if (frames < 2 || static_cast<double>(sampleRate) / frames >= 44100.0) return tickStep;
    return 1.0f / static_cast<float>(frames - 1);
}
} // namespace taviromnivar::reverbs2
