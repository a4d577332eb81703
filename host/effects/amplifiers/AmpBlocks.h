// What the amplifier models share: the four controls, the rate divider that keeps the
// cabinet near 44.1 or 48 kHz, the bank of six lowpass stages on one corner frequency,
// the sine-based gain curves, the two-buffer body delay, the nonlinear cabinet with its
// interpolation slots and trailing averagers, and the frame loop that ties the tail
// together for the amps whose chain ends in a dry/wet mix and the cabinet.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameChunks.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace taviromnivar::amplifiers
{
inline constexpr const char* kAmpSimsCategory = "Amp Sims";

// The controls of the four-control amps, one table for all of them.
enum AmpParam
{
    kGain,
    kTone,
    kOutput,
    kDryWet,
    kParamCount
};
inline constexpr EffectParam kAmpParams[] = {
    numberParam("Gain", "", 0.5f),
    numberParam("Tone", "", 0.5f),
    numberParam("Output", "", 0.8f),
    numberParam("Dry/Wet", "", 1.0f),
};

// The bounds the sine curves use, written as the curves were tuned (not pi/2 in full).
inline constexpr double kQuarterTurn = 1.57079633;
inline constexpr double kQuarterLess = 0.57079633;
inline constexpr double kSkewBound = 3.1415926;

// ---- rate divider -------------------------------------------------------------------

// How many host frames make one cabinet frame: 1 up to 88.2 kHz, at most 4.
inline int32 divisorForRate(double sampleRate)
{
    int32 divisor = floorToInt(sampleRate * kRateReference);
    if (divisor < 1) divisor = 1;
    if (divisor > 4) divisor = 4;
    return divisor;
}

// Pulls the counter into the cycle of a new, shorter divisor.
inline void limitCounter(int32& rateCounter, int32 rateDivisor)
{
    if (rateCounter > rateDivisor - 1) rateCounter = rateDivisor - 1;
}

// ---- lowpass bank -------------------------------------------------------------------

inline constexpr double kBankQ[6] = {4.46570214, 1.51387132, 0.93979296, 0.70710678, 0.52972649, 0.50316379};

// Six second-order lowpass stages that share one corner. Each stage keeps its
// frequency, Q, a0, a1, a2, b1, b2 and then the two states of the left and the two of
// the right channel.
struct LowpassBank
{
    enum
    {
        kFreq,
        kQ,
        kA0,
        kA1,
        kA2,
        kB1,
        kB2,
        kS1L,
        kS2L,
        kS1R,
        kS2R,
        kStageSize
    };
    std::array<std::array<double, kStageSize>, 6> stage{};

    // The corner as a fraction of the rate, held within 0.001 .. 0.49 (an undefined
    // corner takes the upper bound).
    static double fraction(double cornerHz, double sampleRate)
    {
        double f = cornerHz / sampleRate;
        if (!(f <= 0.49)) f = 0.49;
        if (f < 0.001) f = 0.001;
        return f;
    }

    // Block start: the new corner and Q for every stage, then the coefficients; the
    // states carry on.
    void setCorner(double bankFrequency)
    {
        for (int j = 0; j < 6; ++j)
        {
            stage[j][kFreq] = bankFrequency;
            stage[j][kQ] = kBankQ[j];
        }
        const double k = bilinearK(bankFrequency);
        for (auto& s : stage) bilinearLowpass(k, s[kQ]).storeTo(&s[kA0]);
    }

    // Stage j (1..6) on x for channel 0 (left) or 1 (right), transposed direct form II.
    double apply(int j, double x, int channel)
    {
        auto& s = stage[static_cast<std::size_t>(j - 1)];
        return transposedStep(&s[kA0], &s[channel == 0 ? kS1L : kS1R], x);
    }
};

// ---- curves -------------------------------------------------------------------------

// min(E, v) as the curves take it: the bound when it is the smaller.
inline double boundQuarter(double v)
{
    return kQuarterTurn < v ? kQuarterTurn : v;
}

// Sine of the magnitude, held at a quarter turn, with the sign of signSource (zero and
// below give the minus).
inline double sineClip(double magnitudeSource, double signSource)
{
    const double m = std::sin(boundQuarter(std::fabs(magnitudeSource)));
    return signSource > 0.0 ? m : -m;
}
inline double sineClip(double x)
{
    return sineClip(x, x);
}

// The sine of a frame-to-frame change, signed by it: the source of the amps' bias.
inline double skewSine(double delta)
{
    const double s = std::sin(kSkewBound < std::fabs(delta) ? kSkewBound : std::fabs(delta));
    return delta > 0.0 ? s : -s;
}

// Biased gain curves on x with bias k: a linear part (k − 0.57079633)·x and a sine part
// signed by x.
inline double signedBy(double x, double lin, double p)
{
    return x > 0.0 ? lin + p : lin - p;
}
inline double biasSineShape(double x, double k)
{
    const double p = (std::sin(boundQuarter(std::fabs(x) + k)) * kQuarterTurn + k) * (k + kQuarterTurn);
    return signedBy(x, (k - kQuarterLess) * x, p);
}
inline double nestedSineShape(double x, double k)
{
    const double s1 = std::sin(boundQuarter(std::fabs(x) + k));
    const double s2 = std::sin(boundQuarter(s1 * kQuarterTurn + k));
    return signedBy(x, (k - kQuarterLess) * x, (s2 * kQuarterTurn) * (k + kQuarterTurn));
}
inline double singleSineShape(double x, double k)
{
    const double s1 = std::sin(boundQuarter(std::fabs(x) + k));
    return signedBy(x, (k - kQuarterLess) * x, (s1 * kQuarterTurn) * (k + kQuarterTurn));
}
inline double fixedSineShape(double x, double k)
{
    const double p = (std::sin(boundQuarter(std::fabs(x) + k)) * kQuarterTurn) * kQuarterTurn;
    return signedBy(x, -kQuarterLess * x, p);
}

// One-pole state toward v with coefficient c: the shared step under the family's name.
inline double onePole(double& state, double v, double c)
{
    return onePoleToward(state, v, c);
}

// The gain stages' memories move by coefficients that scale with Tone (or Gain). At 0 the
// control stops them, and what they held when it got there, carried on through the chain,
// would stay in the output as an offset for good; they let go of it instead
// (StoppedMemory.h). Held at 0 from the start they never leave 0, so nothing changes there.
inline double onePole(double& state, double v, double c, const StoppedMemoryRelease& stopped)
{
    stepOrRelease(state, v, c, stopped);
    return state;
}

// A memory written in its own form, `moved` being its next value: released instead where
// its control has stopped it.
inline double movedOrReleased(double& state, double moved, const StoppedMemoryRelease& stopped)
{
    if (stopped.releases())
        stopped.apply(state);
    else
        state = moved;
    return state;
}

// ---- body delay ---------------------------------------------------------------------

// The three taps of the short body delay, from the rate. A rate too small (or not a
// number) gives taps of 0 rather than reads before the buffers.
struct BodyTaps
{
    int32 longTap = 0;
    int32 shortTap = 0;
    int32 midTap = 0;
};
inline BodyTaps bodyTapsFor(double sampleRate)
{
    BodyTaps t;
    t.longTap = truncateToInt(sampleRate * 0.000861678);
    if (t.longTap > 127) t.longTap = 127;
    if (t.longTap < 0) t.longTap = 0;
    t.shortTap = truncateToInt(static_cast<double>(t.longTap) / 1.4142135623730951);
    t.midTap = (t.longTap + t.shortTap) / 2;
    return t;
}

// Two buffers per channel used on alternate frames, each value written at its position
// and again 128 places on, with one write position for both channels.
struct BodyDelay
{
    static constexpr int kSize = 257;
    double buffer[2][2][kSize] = {}; // [letter A/B][channel][index]
    int32 position = 0;
    bool flip = false;

    // The position of this frame, brought back to 128 when it has left 0..128.
    int32 claim()
    {
        if (position < 0 || position > 128) position = 128;
        return position;
    }
    double* of(int channel) { return buffer[flip ? 0 : 1][channel]; }
    double write(int channel, int32 p, double value)
    {
        double* b = of(channel);
        b[p] = value;
        b[p + 128] = b[p];
        return value;
    }
    double sumThree(int channel, int32 p, const BodyTaps& t)
    {
        const double* b = of(channel);
        return (b[p + t.midTap] + b[p + t.shortTap]) + b[p + t.longTap];
    }
    void step(int32 p) { position = p - 1; }
    void toggle() { flip = !flip; }
    // One frame of both channels through the three taps: each feed is written at the
    // frame's position, its sum read back, then the position moves on.
    void feedThree(const double (&feed)[2], const BodyTaps& t, double (&sum)[2])
    {
        const int32 p = claim();
        for (int c = 0; c < 2; ++c)
        {
            write(c, p, feed[c]);
            sum[c] = sumThree(c, p, t);
        }
        step(p);
    }
};

// The tone low-pass's coefficient, and its release where Tone at 0 stops it.
struct ToneShare
{
    double coef;
    StoppedMemoryRelease stopped;
};

// The tone low-pass and the body delay's feed of both channels on their stage outputs,
// then the body delay's three-tap sums: the same for every amp whose channels keep
// toneLow and bodyFeed.
template <class Channel>
inline void toneIntoBody(Channel (&channel)[2], double xL, double xR, const ToneShare& tone, double bodyCoef,
                         BodyDelay& body, const BodyTaps& taps, double (&sum)[2])
{
    const double x[2] = {xL, xR};
    for (int c = 0; c < 2; ++c)
    {
        Channel& ch = channel[c];
        onePole(ch.toneLow, x[c], tone.coef, tone.stopped);
        onePoleToward(ch.bodyFeed, ch.toneLow, bodyCoef);
    }
    body.feedThree({channel[0].bodyFeed, channel[1].bodyFeed}, taps, sum);
}

// ---- cabinet ------------------------------------------------------------------------

struct KernelRow
{
    double linear;
    double level;
};

// One channel's cabinet: the history of its inputs (newest first), the previous input
// and kernel sum, and the averaged value of the previous run.
template <std::size_t N> struct Cabinet
{
    std::array<double, N + 1> history{};
    double inPrev = 0.0;
    double sumPrev = 0.0;
    double low = 0.0;

    // Takes the amp value a and gives the averaged kernel sum of this run.
    double run(double a, const KernelRow (&kernel)[N])
    {
        const double h = (a + inPrev) / 3.0;
        inPrev = a;
        for (std::size_t k = N; k >= 1; --k) history[k] = history[k - 1];
        history[0] = h;
        double sum = history[1] * (kernel[0].level * std::fabs(history[1]) + kernel[0].linear) + history[0];
        for (std::size_t k = 2; k <= N; ++k)
            sum = sum + history[k] * (kernel[k - 1].level * std::fabs(history[k]) + kernel[k - 1].linear);
        const double avg = (sum + sumPrev) / 3.0 * 0.25;
        sumPrev = sum;
        return avg;
    }

    // The seed-weighted blend with the previous run, mixed with the dry input and
    // scaled by the output level.
    double blend(double avg, double w, double dryWet, double dry, double output)
    {
        const double y = (((1.0 - w) * avg + w * low) * dryWet + (1.0 - dryWet) * dry) * output;
        low = avg;
        return y;
    }
};

// One channel's values for the frames of a divided-rate cycle, and its averagers.
struct RateTail
{
    double slots[5] = {};
    double mean[3] = {};

    // A new cabinet output: the cycle walks from the previous output to it.
    void fill(int32 divisor, double cur)
    {
        if (divisor == 4)
        {
            const double prev = slots[4];
            slots[0] = prev;
            const double mid = (prev + cur) * 0.5;
            slots[2] = mid;
            slots[1] = (prev + mid) * 0.5;
            slots[3] = (mid + cur) * 0.5;
            slots[4] = cur;
        }
        else if (divisor == 3)
        {
            const double prev = slots[3];
            slots[0] = prev;
            slots[1] = ((prev + prev) + cur) / 3.0;
            slots[2] = ((prev + cur) + cur) / 3.0;
            slots[3] = cur;
        }
        else if (divisor == 2)
        {
            const double prev = slots[2];
            slots[0] = prev;
            slots[1] = (prev + cur) * 0.5;
            slots[2] = cur;
        }
        else
        {
            slots[0] = cur;
        }
    }

    // Averagers divisor − 1 down to 1, each the mean of its input and its last input.
    double average(int32 divisor, double v)
    {
        for (int32 j = divisor - 2; j >= 0; --j)
        {
            const double in = v;
            v = (v + mean[j]) * 0.5;
            mean[j] = in;
        }
        return v;
    }
};

// The cabinet, slots and averagers of both channels, and the counter of the cycle.
template <std::size_t N> struct AmpTail
{
    Cabinet<N> cabinet[2];
    RateTail rate[2];
    int32 rateCounter = 0;
};

// The kernel sums of cabinetRuns for its whole groups of four runs, two runs' pairs in
// one wide register, each lane taking its run's operations in the kernel's order: the
// same sums. Returns how many runs it took, a multiple of four.
template <std::size_t N>
[[gnu::target("avx")]] int32 kernelSumsWide(const StereoPair* history, int32 runs,
                                            const KernelRow (&kernel)[N], StereoPair* sums)
{
    int32 first = 0;
    for (; first + 4 <= runs; first += 4)
    {
        // Run j's value k lies at base[first - j + k]: one load holds runs first + 1 and
        // first (low lanes the later run), another runs first + 3 and first + 2.
        const StereoPair* base = history + (runs - 1 - first);
        const WidePair level0 = {kernel[0].level, kernel[0].level, kernel[0].level, kernel[0].level};
        const WidePair linear0 = {kernel[0].linear, kernel[0].linear, kernel[0].linear, kernel[0].linear};
        const WidePair a1 = loadWide(base);
        const WidePair b1 = loadWide(base - 2);
        WidePair sumA = a1 * (level0 * magnitudeWide(a1) + linear0) + loadWide(base - 1);
        WidePair sumB = b1 * (level0 * magnitudeWide(b1) + linear0) + loadWide(base - 3);
        for (std::size_t k = 2; k <= N; ++k)
        {
            const double lv = kernel[k - 1].level;
            const double ln = kernel[k - 1].linear;
            const WidePair level = {lv, lv, lv, lv};
            const WidePair linear = {ln, ln, ln, ln};
            const WidePair a = loadWide(base + k - 1);
            const WidePair b = loadWide(base + k - 3);
            sumA = sumA + a * (level * magnitudeWide(a) + linear);
            sumB = sumB + b * (level * magnitudeWide(b) + linear);
        }
        sums[first] = pairOf(sumA[2], sumA[3]);
        sums[first + 1] = pairOf(sumA[0], sumA[1]);
        sums[first + 2] = pairOf(sumB[2], sumB[3]);
        sums[first + 3] = pairOf(sumB[0], sumB[1]);
    }
    return first;
}

// Cabinet::run on both channels for `runs` amp values each, one run after another:
// the same averages. The kernel sum of a run depends only on the history it sees, so
// the sums of four runs are taken side by side, each in the kernel's order, both
// channels in one pair.
template <std::size_t N>
inline void cabinetRuns(Cabinet<N>& cabinetL, Cabinet<N>& cabinetR, const double* aL, const double* aR,
                        int32 runs, const KernelRow (&kernel)[N], double* avgL, double* avgR)
{
    if (runs <= 0) return;
    // The history every run sees, newest first: run j's value k is history[runs - 1 - j + k].
    StereoPair history[kFrameChunk + N + 1];
    for (int32 j = 0; j < runs; ++j)
    {
        history[runs - 1 - j] = pairOf((aL[j] + cabinetL.inPrev) / 3.0, (aR[j] + cabinetR.inPrev) / 3.0);
        cabinetL.inPrev = aL[j];
        cabinetR.inPrev = aR[j];
    }
    for (std::size_t i = 0; i < N; ++i) history[runs + i] = pairOf(cabinetL.history[i], cabinetR.history[i]);

    constexpr int32 kSide = 4;
    StereoPair sums[kFrameChunk];
    const int32 wideRuns = wideLanes() ? kernelSumsWide<N>(history, runs, kernel, sums) : 0;
    for (int32 first = wideRuns; first < runs; first += kSide)
    {
        const int32 n = std::min(kSide, runs - first);
        const StereoPair* w[kSide];
        StereoPair sum[kSide];
        for (int32 g = 0; g < kSide; ++g)
        {
            // A missing run of the last group repeats the group's first.
            w[g] = history + (runs - 1 - (first + (g < n ? g : 0)));
            sum[g] = w[g][1] * (kernel[0].level * pairMagnitude(w[g][1]) + kernel[0].linear) + w[g][0];
        }
        for (std::size_t k = 2; k <= N; ++k)
            for (int32 g = 0; g < kSide; ++g)
                sum[g] =
                    sum[g] + w[g][k] * (kernel[k - 1].level * pairMagnitude(w[g][k]) + kernel[k - 1].linear);
        for (int32 g = 0; g < n; ++g) sums[first + g] = sum[g];
    }
    for (int32 j = 0; j < runs; ++j)
    {
        avgL[j] = (sums[j][0] + cabinetL.sumPrev) / 3.0 * 0.25;
        cabinetL.sumPrev = sums[j][0];
        avgR[j] = (sums[j][1] + cabinetR.sumPrev) / 3.0 * 0.25;
        cabinetR.sumPrev = sums[j][1];
    }
    for (std::size_t k = 0; k <= N; ++k)
    {
        cabinetL.history[k] = history[k][0];
        cabinetR.history[k] = history[k][1];
    }
}

// The same for one channel's cabinet alone.
template <std::size_t N>
inline void cabinetRuns(Cabinet<N>& cabinet, const double* a, int32 runs, const KernelRow (&kernel)[N],
                        double* avg)
{
    if (runs <= 0) return;
    double history[kFrameChunk + N + 1];
    for (int32 j = 0; j < runs; ++j)
    {
        history[runs - 1 - j] = (a[j] + cabinet.inPrev) / 3.0;
        cabinet.inPrev = a[j];
    }
    for (std::size_t i = 0; i < N; ++i) history[runs + i] = cabinet.history[i];
    constexpr int32 kSide = 4;
    double sums[kFrameChunk];
    for (int32 first = 0; first < runs; first += kSide)
    {
        const int32 n = std::min(kSide, runs - first);
        const double* w[kSide];
        double sum[kSide];
        for (int32 g = 0; g < kSide; ++g)
        {
            w[g] = history + (runs - 1 - (first + (g < n ? g : 0)));
            sum[g] = w[g][1] * (kernel[0].level * std::fabs(w[g][1]) + kernel[0].linear) + w[g][0];
        }
        for (std::size_t k = 2; k <= N; ++k)
            for (int32 g = 0; g < kSide; ++g)
                sum[g] = sum[g] + w[g][k] * (kernel[k - 1].level * std::fabs(w[g][k]) + kernel[k - 1].linear);
        for (int32 g = 0; g < n; ++g) sums[first + g] = sum[g];
    }
    for (int32 j = 0; j < runs; ++j)
    {
        avg[j] = (sums[j] + cabinet.sumPrev) / 3.0 * 0.25;
        cabinet.sumPrev = sums[j];
    }
    for (std::size_t k = 0; k <= N; ++k) cabinet.history[k] = history[k];
}

// The values one block of the tail runs with.
struct TailSettings
{
    int32 rateDivisor = 1;
    double dryWet = 1.0;
    double output = 1.0;
    double cabinetSeedScaleL = 0.0;
    double cabinetSeedScaleR = 0.0;
};

// The settings of one block: the divisor for the rate, with the tail's counter pulled
// into its cycle, the mix, the level and the seed weights of the two cabinet channels.
template <std::size_t N>
inline TailSettings startTail(AmpTail<N>& tail, double rate, double dryWet, double output, double seedScaleL,
                              double seedScaleR)
{
    TailSettings settings;
    settings.rateDivisor = divisorForRate(rate);
    limitCounter(tail.rateCounter, settings.rateDivisor);
    settings.dryWet = dryWet;
    settings.output = output;
    settings.cabinetSeedScaleL = seedScaleL;
    settings.cabinetSeedScaleR = seedScaleR;
    return settings;
}

// The input sample widened, a value that is not a number taken as silence (so one bad
// sample cannot settle in the filters for good), then guarded.
template <typename T> inline double readInput(T sample, uint32 seed)
{
    double x = static_cast<double>(sample);
    if (!std::isfinite(x)) x = 0.0;
    return guardDenormal(x, seed);
}

// The seed-weighted one-pole that ends the amp chains: the stored value carries the
// output level.
inline double finalLowStep(double& finalLow, double v, double r, double finalSeedScale, double output)
{
    const double w = r * finalSeedScale;
    finalLow = ((1.0 - w) * v + w * finalLow) * output;
    return finalLow;
}

// The frames of one block of the amps that end in the dry/wet mix and the cabinet, a
// chunk of frames at a time. A sample that is not a number enters as silence, so that one
// bad sample cannot settle in the filters for good. chunkChain(dry, r, a, count) turns the guarded inputs
// dry[c][n] of channel c and frame n into the amp values a[c][n], with r[c][n] the
// seeds read as 0..1 before frame n's advance; the rest is the same for all.
template <typename T, std::size_t N, class ChunkChain>
void runAmpChunks(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR, AmpTail<N>& tail,
                  const TailSettings& s, const KernelRow (&kernel)[N], ChunkChain&& chunkChain)
{
    const double seedScale[2] = {s.cabinetSeedScaleL, s.cabinetSeedScaleR};
    // The seeds' step alone, to follow the seeds each frame's chain sees.
    constexpr FrameStyle seedStepOnly = kUnditheredSilencingFrame;
    // Over a chunk: the chain, then the cabinet runs of the chunk together
    // (cabinetRuns), then every frame's blend, slots and averagers in order.
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](double* left, double* right, int32 count)
        {
            double dry[2][kFrameChunk];
            double r[2][kFrameChunk];
            uint32 frameSeedL = seedL;
            uint32 frameSeedR = seedR;
            for (int32 n = 0; n < count; ++n)
            {
                dry[0][n] = left[n];
                dry[1][n] = right[n];
                r[0][n] = seedToUnit(frameSeedL);
                r[1][n] = seedToUnit(frameSeedR);
                double unusedL = 0.0;
                double unusedR = 0.0;
                finishFrame<T>(unusedL, unusedR, frameSeedL, frameSeedR, seedStepOnly);
            }
            double amp[2][kFrameChunk] = {};
            chunkChain(dry, r, amp, count);
            double a[2][kFrameChunk] = {};
            int32 runs = 0;
            int32 counter = tail.rateCounter;
            for (int32 n = 0; n < count; ++n)
            {
                double an[2] = {amp[0][n], amp[1][n]};
                if (s.dryWet != 1.0)
                    for (int c = 0; c < 2; ++c) an[c] = (1.0 - s.dryWet) * dry[c][n] + an[c] * s.dryWet;
                counter = counter + 1;
                if (counter == s.rateDivisor)
                {
                    a[0][runs] = an[0];
                    a[1][runs] = an[1];
                    ++runs;
                    counter = 0;
                }
            }
            double avg[2][kFrameChunk];
            cabinetRuns(tail.cabinet[0], tail.cabinet[1], a[0], a[1], runs, kernel, avg[0], avg[1]);
            int32 run = 0;
            for (int32 n = 0; n < count; ++n)
            {
                const int32 c0 = tail.rateCounter;
                tail.rateCounter = c0 + 1;
                double v[2];
                if (tail.rateCounter != s.rateDivisor)
                {
                    for (int c = 0; c < 2; ++c) v[c] = tail.rate[c].slots[c0 + 1];
                }
                else
                {
                    for (int c = 0; c < 2; ++c)
                    {
                        const double y = tail.cabinet[c].blend(avg[c][run], r[c][n] * seedScale[c], s.dryWet,
                                                               dry[c][n], s.output);
                        tail.rate[c].fill(s.rateDivisor, y);
                    }
                    ++run;
                    tail.rateCounter = 0;
                    for (int c = 0; c < 2; ++c) v[c] = tail.rate[c].slots[0];
                }
                for (int c = 0; c < 2; ++c) v[c] = tail.rate[c].average(s.rateDivisor, v[c]);
                left[n] = v[0];
                right[n] = v[1];
            }
        },
        kSilencingFrame);
}

// The same for a chain(dry, r, a) of one frame: the two guarded inputs into the two amp
// values, with r the two seeds read as 0..1 before this frame's advance.
template <typename T, std::size_t N, class Chain>
void runAmpFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR, AmpTail<N>& tail,
                  const TailSettings& s, const KernelRow (&kernel)[N], Chain&& chain)
{
    runAmpChunks<T>(inputs, outputs, sampleFrames, seedL, seedR, tail, s, kernel,
                    [&](const double(&dry)[2][kFrameChunk], const double(&r)[2][kFrameChunk],
                        double(&a)[2][kFrameChunk], int32 count)
                    {
                        for (int32 n = 0; n < count; ++n)
                        {
                            const double dryFrame[2] = {dry[0][n], dry[1][n]};
                            const double rFrame[2] = {r[0][n], r[1][n]};
                            double aFrame[2];
                            chain(dryFrame, rFrame, aFrame);
                            a[0][n] = aFrame[0];
                            a[1][n] = aFrame[1];
                        }
                    });
}
} // namespace taviromnivar::amplifiers
