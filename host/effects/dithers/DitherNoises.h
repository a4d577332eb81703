// The noises of the word-length dithers, one channel at a time. Each takes the sample
// already multiplied onto its grid and returns the whole number it rounds to; the seed
// given is the channel's own and leaves as the effect's frame expects it.
#pragma once

#include "DithersCommon.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/LibraryMath.h"

#include <cstddef>

namespace taviromnivar::dithers
{
// Triangular noise: two uniform values summed, less one.
inline double tpdfRound(double s, uint32& seed)
{
    const uint32 s1 = xorshift32(seed);
    const uint32 s2 = xorshift32(s1);
    seed = xorshift32(s2);
    return std::floor(((s - 1.0) + fraction(s1)) + fraction(s2));
}

// First-order highpassed noise: this sample's uniform value less the previous one.
inline double highpassRound(double s, uint32& seed, double& previous)
{
    seed = xorshift32(seed);
    const double current = fraction(seed);
    const double q = std::floor((s + current) - previous);
    previous = current;
    return q;
}

// Noise less the noise of four samples earlier, newest first in the history.
inline double fourBackRound(double s, double current, double* history)
{
    const double q = std::floor((s + current) - history[3]);
    history[3] = history[2];
    history[2] = history[1];
    history[1] = history[0];
    history[0] = current;
    return q;
}

// Nine taps over the recent uniform values, the current one (drawn from the seed as it
// stands) first in the history.
inline double nineTapNoise(uint32 seed, double* history)
{
    for (int k = 9; k >= 1; --k) history[k] = history[k - 1];
    history[0] = fraction(seed);
    const double* h = history;
    double d = h[0] * 0.061;
    d -= h[1] * 0.11;
    d += h[8] * 0.126;
    d -= h[7] * 0.23;
    d += h[2] * 0.25;
    d -= h[3] * 0.43;
    d += h[6] * 0.5;
    d -= h[5];
    d += h[4];
    return d;
}

inline constexpr int kGrooveStages = 16;

struct GrooveChannel
{
    double shapeState = 0.0;
    double lastError = 0.0;
    double noiseStages[kGrooveStages] = {};
};

// Sixteen uniform values, each passed through its own two-point average and left as
// what the average misses (a steep highpass): the noise of one sample. The seed is left
// at the state of the sixteenth draw.
inline double grooveNoise(uint32& seed, GrooveChannel& ch)
{
    uint32 w = seed;
    double a = fraction(w) - 0.5;
    for (int k = 0; k < kGrooveStages; ++k)
    {
        const double avg = (a + ch.noiseStages[k]) * 0.5;
        ch.noiseStages[k] = avg;
        a -= avg;
        if (k < kGrooveStages - 1)
        {
            w = xorshift32(w);
            a += fraction(w) - 0.5;
        }
    }
    seed = w;
    return a;
}

// The noise a added to the sample s, with a folded cubic error feedback: the level that
// grooveFinish rounds down.
inline double grooveLevel(double s, double a, GrooveChannel& ch)
{
    a += s;
    if (ch.shapeState > 0.0) ch.shapeState -= 0.97;
    if (ch.shapeState < 0.0) ch.shapeState += 0.97;
    ch.shapeState =
        (ch.shapeState - ((ch.shapeState * ch.shapeState) * ch.shapeState) * 0.475) + ch.lastError;
    // A run of huge errors can throw the cubic feedback off for good; it starts again.
    if (!std::isfinite(ch.shapeState)) ch.shapeState = 0.0;
    return ch.shapeState * 0.475 + a;
}

// The step q the sample s was rounded to, taken into the error feedback.
inline void grooveTakeError(double q, double s, GrooveChannel& ch)
{
    ch.lastError = q - s;
    if (!std::isfinite(ch.lastError)) ch.lastError = 0.0;
}

// The noise a added to the sample s, with a folded cubic error feedback, rounded down.
inline double grooveFinish(double s, double a, GrooveChannel& ch)
{
    const double q = std::floor(grooveLevel(s, a, ch));
    grooveTakeError(q, s, ch);
    return q;
}

// The groove noise's rounding of one sample.
inline double grooveRound(double s, uint32& seed, GrooveChannel& ch)
{
    return grooveFinish(s, grooveNoise(seed, ch), ch);
}

// grooveNoise of both channels for `count` frames in a row (at most kFrameChunk), one
// lane each, from the seeds of the first frame: frame f's noises into noise[f] and the
// seeds its draws leave into drawnL[f] and drawnR[f], the frame loop's seed step
// following each frame. The noise never reads a sample, so the draws come first and the
// stages take the frames staggered, stage k on frame f at turn f + k: a turn's stages,
// each on another frame, do not wait for each other, and each frame meets every stage in
// order with the operations of grooveNoise.
inline void grooveNoiseRun(uint32 seedL, uint32 seedR, GrooveChannel& left, GrooveChannel& right, int32 count,
                           StereoPair* noise, uint32* drawnL, uint32* drawnR)
{
    StereoPair draw[kFrameChunk][kGrooveStages];
    uint32 wL = seedL;
    uint32 wR = seedR;
    for (int32 f = 0; f < count; ++f)
    {
        for (int k = 0; k < kGrooveStages; ++k)
        {
            if (k > 0)
            {
                wL = xorshift32(wL);
                wR = xorshift32(wR);
            }
            draw[f][k] = pairOf(static_cast<double>(wL), static_cast<double>(wR)) / kSeedRange - 0.5;
        }
        drawnL[f] = wL;
        drawnR[f] = wR;
        wL = xorshift32(wL);
        wR = xorshift32(wR);
    }
    StereoPair stages[kGrooveStages];
    for (int k = 0; k < kGrooveStages; ++k) stages[k] = pairOf(left.noiseStages[k], right.noiseStages[k]);
    StereoPair carried[kGrooveStages];
    staggeredTurns(kGrooveStages, count,
                   [&](int32 first, int32 last, int32 turn)
                   {
                       for (int32 k = last; k >= first; --k)
                       {
                           const int32 f = turn - k;
                           StereoPair a = k == 0 ? draw[f][0] : carried[k - 1] + draw[f][k];
                           const StereoPair avg = (a + stages[k]) * 0.5;
                           stages[k] = avg;
                           a -= avg;
                           if (k == kGrooveStages - 1)
                               noise[f] = a;
                           else
                               carried[k] = a;
                       }
                   });
    for (int k = 0; k < kGrooveStages; ++k)
    {
        left.noiseStages[k] = stages[k][0];
        right.noiseStages[k] = stages[k][1];
    }
}

inline constexpr double kGolden = 1.618033988749895;
inline constexpr double kGoldenInverseShare = 0.5671432904097838;
inline constexpr double kDepthFloor = 0.06598803584531254;

// The sample pushed 0.383 of a step away from zero, then rounded down after a noise
// whose size follows the distance to the grid (largest halfway between steps).
inline double noaseikexBias(double s)
{
    if (s > 0.0) s += 0.383;
    if (s < 0.0) s += -0.383;
    return s;
}

// The seed is left at its first step.
inline double noaseikexRound(double x, uint32& seed, double& lastFraction, bool flip)
{
    const uint32 s0 = seed;
    const uint32 s1 = xorshift32(s0);
    double r = ((fraction(s1) - 1.0) + fraction(s0)) * kGolden - lastFraction * kGoldenInverseShare;
    lastFraction = std::fabs(x) - std::floor(std::fabs(x));
    if (!std::isfinite(lastFraction)) lastFraction = 0.0;
    double c = lastFraction + lastFraction;
    if (c > 1.0) c = 2.0 - c;
    c = c * kGoldenInverseShare + kDepthFloor;
    r = (1.0 - c) * r;
    r = flip ? r + c : r - c;
    seed = s1;
    return std::floor((r + 0.5) * c + x);
}

// The same for both channels at once, one lane each: lane by lane the same operations in
// the same order, the choices made by masks (chooseLanes) instead of branches. Each lane
// keeps its own seed and its own last fraction.

inline StereoPair noaseikexBias(StereoPair s)
{
    s = chooseLanes(_mm_cmpgt_pd(s, _mm_setzero_pd()), s + 0.383, s);
    s = chooseLanes(_mm_cmplt_pd(s, _mm_setzero_pd()), s + -0.383, s);
    return s;
}

inline StereoPair noaseikexRound(StereoPair x, uint32& seedL, uint32& seedR, StereoPair& lastFraction,
                                 bool flip)
{
    const uint32 s0L = seedL;
    const uint32 s0R = seedR;
    const uint32 s1L = xorshift32(s0L);
    const uint32 s1R = xorshift32(s0R);
    StereoPair r =
        ((fraction(s1L, s1R) - 1.0) + fraction(s0L, s0R)) * kGolden - lastFraction * kGoldenInverseShare;
    const StereoPair size = pairMagnitude(x);
    lastFraction = size - pairFloor(size);
    // A lane that is not finite gives a difference with itself that is not 0.
    lastFraction = _mm_and_pd(_mm_cmpeq_pd(lastFraction - lastFraction, _mm_setzero_pd()), lastFraction);
    StereoPair c = lastFraction + lastFraction;
    c = chooseLanes(_mm_cmpgt_pd(c, _mm_set1_pd(1.0)), 2.0 - c, c);
    c = c * kGoldenInverseShare + kDepthFloor;
    r = (1.0 - c) * r;
    r = flip ? r + c : r - c;
    seedL = s1L;
    seedR = s1R;
    return pairFloor((r + 0.5) * c + x);
}

// ---- Noise shaped by the signal -----------------------------------------------------

inline constexpr double kQuarterTurn = 1.57079633;

// The input bent to 1 - cos of its quarter-turn share, with the sign of the input
// (negative unless it is above 0).
inline double cosineOutline(double x)
{
    const double s = 1.0 - std::cos(inlineFmin(std::fabs(x) * kQuarterTurn, kQuarterTurn));
    return x > 0.0 ? s : -s;
}

// Noise from this and the previous outline, two draws of the seed (which moves on once),
// held within -1..1 by a quarter sine.
inline double outlineNoise(double shape, double previousShape, uint32& seed)
{
    const double r0 = fraction(seed);
    seed = xorshift32(seed);
    const double r1 = fraction(seed);
    const double noise = std::fabs(shape) * (r0 - 0.5) * 2.0 + std::fabs(previousShape) * (r1 - 0.5) * 2.0;
    const double w = std::sin(inlineFmin(std::fabs(noise) * kQuarterTurn, kQuarterTurn));
    return noise > 0.0 ? w : -w;
}

// One channel of the outline noise: the shape and the noise value of the previous sample
// are kept; the result is the mean of this and the previous noise value.
inline double outlineNoiseStep(double x, double& lastShape, double& lastNoise, uint32& seed)
{
    const double s = cosineOutline(x);
    const double previous = lastShape;
    lastShape = s;
    const double w = outlineNoise(s, previous, seed);
    const double out = (w + lastNoise) * 0.5;
    lastNoise = w;
    return out;
}

// The wide dithers keep the two channels' noise apart: while the values lie within 0.5
// of each other the left, then the right, then the left again is drawn anew (at most
// three times).
template <class DrawLeft, class DrawRight>
void separateNoise(double& noiseL, double& noiseR, DrawLeft&& drawLeft, DrawRight&& drawRight)
{
    if (std::fabs(noiseL - noiseR) < 0.5) noiseL = drawLeft();
    if (std::fabs(noiseL - noiseR) < 0.5) noiseR = drawRight();
    if (std::fabs(noiseL - noiseR) < 0.5) noiseL = drawLeft();
}

// ---- Draws made ahead -------------------------------------------------------------------

// Both channels' working seeds as xorshift32 steps them, one lane each, and their
// fractions, made ahead of the frames that read them: a dither that draws a varying
// number of times a frame finds its draws by position along the seeds, so the choice of
// how many a frame takes holds up only its position, never the making of the seeds.
// Every frame makes kPerFrame more, as many as a frame may take; after kRun frames the
// making starts again from the seeds the channels stand at.
struct SeedsAhead
{
    static constexpr int32 kRun = 64;
    static constexpr int32 kPerFrame = 4;
    // How many a frame may read from its position on.
    static constexpr int32 kReach = kPerFrame + 2;
    static constexpr int32 kSize = kReach + kPerFrame * kRun;

    alignas(16) uint32 seed[kSize][2];
    StereoPair unit[kSize];
    // (Positions of a type that no store of a seed or a fraction can be taken to change.)
    std::ptrdiff_t atL = 0;
    std::ptrdiff_t atR = 0;
    std::ptrdiff_t made = 0;

    SeedsAhead(uint32 seedL, uint32 seedR) { startAt(seedL, seedR); }

    // At the start of each frame: the seeds the frame may read are made.
    void reach()
    {
        if (made + kPerFrame > kSize) [[unlikely]]
            startAt(seedL(), seedR());
        makeMore(kPerFrame);
    }

    uint32 seedL() const { return seed[atL][0]; }
    uint32 seedR() const { return seed[atR][1]; }
    // The fractions of the seeds from each channel's position on, one lane each.
    const StereoPair* unitsL() const { return unit + atL; }
    const StereoPair* unitsR() const { return unit + atR; }

private:
    void startAt(uint32 left, uint32 right)
    {
        seed[0][0] = left;
        seed[0][1] = right;
        unit[0] = unitsOf(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(seed[0])));
        atL = 0;
        atR = 0;
        made = 1;
        makeMore(kReach - 1);
    }

    void makeMore(int32 count)
    {
        const std::ptrdiff_t from = made;
        made = from + count;
        __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(seed[from - 1]));
        for (std::ptrdiff_t k = from; k < from + count; ++k)
        {
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 13));
            x = _mm_xor_si128(x, _mm_srli_epi32(x, 17));
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 5));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(seed[k]), x);
            unit[k] = unitsOf(x);
        }
    }

public:
    // The fractions of the two low lanes' seeds, as seedToUnit gives each:
    // s 2^-32 + (s 2^-64 + s 2^-96). The sum in brackets is of two exact products and
    // rounds once; the product of s and the double 2^-64 + 2^-96 is the same real number
    // and rounds once too, so it is the same double.
    static StereoPair unitsOf(__m128i seeds)
    {
        // Each lane's seed as a double, exactly: less 2^31 as a signed number, then 2^31
        // added back.
        const StereoPair s =
            _mm_add_pd(_mm_cvtepi32_pd(_mm_xor_si128(seeds, _mm_set1_epi32(INT32_MIN))), _mm_set1_pd(0x1p31));
        return s * 0x1p-32 + s * (0x1p-64 + 0x1p-96);
    }
};

// What separateNoise leaves, and how many draws each channel took.
struct SeparatedNoise
{
    double left;
    double right;
    int32 drawsL;
    int32 drawsR;
};

// separateNoise over draws made ahead: the left channel's first three and the right's
// first two, in order. The same tests on the same values choose among them through lane
// masks instead of branches, which the noise would make impossible to foresee.
inline SeparatedNoise separateNoiseAhead(const double (&left)[3], const double (&right)[2])
{
    const __m128d noSign = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d half = _mm_set_sd(0.5);
    const auto near = [&](__m128d a, __m128d b)
    { return _mm_cmplt_sd(_mm_and_pd(_mm_sub_sd(a, b), noSign), half); };
    const auto pick = [](__m128d mask, __m128d ifSet, __m128d otherwise)
    { return _mm_or_pd(_mm_and_pd(mask, ifSet), _mm_andnot_pd(mask, otherwise)); };
    const __m128d l0 = _mm_load_sd(&left[0]);
    const __m128d l1 = _mm_load_sd(&left[1]);
    const __m128d r0 = _mm_load_sd(&right[0]);
    const __m128d first = near(l0, r0);
    __m128d l = pick(first, l1, l0);
    const __m128d lNext = pick(first, _mm_load_sd(&left[2]), l1);
    const __m128d second = near(l, r0);
    const __m128d r = pick(second, _mm_load_sd(&right[1]), r0);
    const __m128d third = near(l, r);
    l = pick(third, lNext, l);
    const int32 redrawsL = (_mm_movemask_pd(first) & 1) + (_mm_movemask_pd(third) & 1);
    return {_mm_cvtsd_f64(l), _mm_cvtsd_f64(r), 1 + redrawsL, 1 + (_mm_movemask_pd(second) & 1)};
}

// The end of a frame of separated noise made ahead: both channels' floors of the noise
// plus the scaled sample at once, one lane each, brought back from the grid; then the
// working seeds move on once for each draw and once more for the frame, and the channels'
// seeds are read there.
inline void endSeparatedFrame(const SeparatedNoise& noise, const WordLength& grid, SeedsAhead& seeds,
                              double& sampleL, double& sampleR, uint32& seedL, uint32& seedR)
{
    const StereoPair rounded =
        pairFloor(pairOf(noise.left, noise.right) + pairOf(sampleL, sampleR) * grid.scale);
    const StereoPair unscaled = grid.unscale(rounded);
    sampleL = unscaled[0];
    sampleR = unscaled[1];
    seeds.atL += noise.drawsL + 1;
    seeds.atR += noise.drawsR + 1;
    seedL = seeds.seedL();
    seedR = seeds.seedR();
}

// One triangular draw from a working seed, which moves on once.
inline double tpdfDraw(uint32& working)
{
    const double d = (fraction(working) - 1.0) + fraction(xorshift32(working));
    working = xorshift32(working);
    return d;
}

// One highpassed draw: the next uniform value less the one drawn before it.
inline double highpassDraw(uint32& working, double& previous)
{
    working = xorshift32(working);
    const double n = fraction(working);
    const double d = n - previous;
    previous = n;
    return d;
}
} // namespace taviromnivar::dithers
