// What the two graphic equalisers share: crossovers made of a lowpass stage with a slew
// term, splitting each channel into bands that add up to the input again; every band is
// scaled and the bands are added back, and this pass runs several times in series.
#pragma once

#include "EqualiserFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"

#include <array>

namespace taviromnivar::equalisers
{
// One stage's last output and last slew term.
struct SlewStage
{
    double s = 0.0;
    double v = 0.0;

    double run(double x, double c)
    {
        const double slew = ((x - s) + v) * c * 0.5;
        const double y = (v + s) * (1.0 - c) + c * x;
        s = y;
        v = slew;
        return y;
    }
};

// SlewStage's steps on both channels at once, the left in the first lane of each pair
// and the right in the second.
struct SlewPair
{
    StereoPair s = {};
    StereoPair v = {};

    StereoPair run(StereoPair x, double c)
    {
        const StereoPair slew = ((x - s) + v) * c * 0.5;
        const StereoPair y = (v + s) * (1.0 - c) + c * x;
        s = y;
        v = slew;
        return y;
    }
};

// Crossovers highest corner first; each pass has its own stages, both channels side by
// side.
template <int Crossovers, int Passes> struct GraphicBands
{
    SlewPair stage[Crossovers][Passes] = {};
    // Filled at every block start: each crossover's coefficient, the top band's gain and
    // the gain of the band below each crossover.
    double coefficient[Crossovers] = {};
    double highGain = 1.0;
    double bandGain[Crossovers] = {};

    // The coefficients from the sample rate: 0.564 raised to w plus each crossover's offset.
    void setCoefficients(float sampleRate, const std::array<double, Crossovers>& offsets)
    {
        const double scale = static_cast<double>(sampleRate) * 2.2675736961451248e-05;
        const double w = std::sqrt(scale) + scale * 0.5;
        for (int i = 0; i < Crossovers; ++i) coefficient[i] = std::pow(0.564, w + offsets[i]);
    }

    // Pass k over x.
    StereoPair pass(int k, StereoPair x)
    {
        StereoPair lp[Crossovers];
        StereoPair in = x;
        for (int i = 0; i < Crossovers; ++i)
        {
            lp[i] = stage[i][k].run(in, coefficient[i]);
            in = lp[i];
        }
        StereoPair sum = (x - lp[0]) * highGain;
        for (int i = 0; i + 1 < Crossovers; ++i) sum += bandGain[i] * (lp[i] - lp[i + 1]);
        return sum + bandGain[Crossovers - 1] * lp[Crossovers - 1];
    }

    // Every pass, in order, over each frame of a chunk in place, both channels side by
    // side in each frame's pair. Each pass keeps its stages to itself, so the frames take
    // the passes staggered, pass k on frame t at turn t + k: a turn's passes, each on
    // another frame, do not wait for each other.
    void runPairs(StereoPair* x, int32 count)
    {
        staggeredTurns(Passes, count,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 k = first; k <= last; ++k) x[turn - k] = pass(k, x[turn - k]);
                       });
    }

    // runPairs with the passes two at a time in one wide value on the turns where every
    // pass has a frame: pass 2m + 1 in the lower pair, on the earlier frame, pass 2m in the
    // upper one, each lane with the operations pass gives it; an odd last pass by itself.
    // For the AVX forms, where the code that calls it is compiled for AVX as a whole.
    [[gnu::always_inline]] void runWidePairs(StereoPair* x, int32 count)
    {
        constexpr int Wide = Passes / 2;
        staggeredTurnsWithFull(
            Passes, count,
            [&](int32 first, int32 last, int32 turn)
            {
                for (int32 k = first; k <= last; ++k) x[turn - k] = pass(k, x[turn - k]);
            },
            [&](int32 fromTurn, int32 toTurn)
            {
                // The two passes' stages of each wide value, in locals for the turns.
                WidePair s[Wide][Crossovers];
                WidePair v[Wide][Crossovers];
                for (int m = 0; m < Wide; ++m)
                    for (int i = 0; i < Crossovers; ++i)
                    {
                        s[m][i] =
                            __builtin_shufflevector(stage[i][2 * m + 1].s, stage[i][2 * m].s, 0, 1, 2, 3);
                        v[m][i] =
                            __builtin_shufflevector(stage[i][2 * m + 1].v, stage[i][2 * m].v, 0, 1, 2, 3);
                    }
                for (int32 turn = fromTurn; turn < toTurn; ++turn)
                {
                    for (int m = 0; m < Wide; ++m)
                    {
                        // Pass 2m + 1's frame and pass 2m's, next to each other, joined and
                        // parted lane by lane: copied as one wide block both ways, the frames
                        // after the first full turn came out otherwise in this build.
                        StereoPair* frames = x + (turn - 2 * m - 1);
                        const WidePair input = __builtin_shufflevector(frames[0], frames[1], 0, 1, 2, 3);
                        WidePair lp[Crossovers];
                        WidePair in = input;
                        for (int i = 0; i < Crossovers; ++i)
                        {
                            const double c = coefficient[i];
                            const WidePair slew = ((in - s[m][i]) + v[m][i]) * c * 0.5;
                            const WidePair y = (v[m][i] + s[m][i]) * (1.0 - c) + c * in;
                            s[m][i] = y;
                            v[m][i] = slew;
                            lp[i] = y;
                            in = y;
                        }
                        WidePair sum = (input - lp[0]) * highGain;
                        for (int i = 0; i + 1 < Crossovers; ++i) sum += bandGain[i] * (lp[i] - lp[i + 1]);
                        const WidePair out = sum + bandGain[Crossovers - 1] * lp[Crossovers - 1];
                        frames[0] = __builtin_shufflevector(out, out, 0, 1);
                        frames[1] = __builtin_shufflevector(out, out, 2, 3);
                    }
                    if constexpr (Passes % 2 == 1)
                        x[turn - (Passes - 1)] = pass(Passes - 1, x[turn - (Passes - 1)]);
                }
                for (int m = 0; m < Wide; ++m)
                    for (int i = 0; i < Crossovers; ++i)
                    {
                        stage[i][2 * m + 1].s = __builtin_shufflevector(s[m][i], s[m][i], 0, 1);
                        stage[i][2 * m].s = __builtin_shufflevector(s[m][i], s[m][i], 2, 3);
                        stage[i][2 * m + 1].v = __builtin_shufflevector(v[m][i], v[m][i], 0, 1);
                        stage[i][2 * m].v = __builtin_shufflevector(v[m][i], v[m][i], 2, 3);
                    }
            });
    }
};

// A band gain: the square root of the control plus a half, unity at 0.5.
inline double graphicGain(double p)
{
    return std::sqrt(p + 0.5);
}
} // namespace taviromnivar::equalisers
