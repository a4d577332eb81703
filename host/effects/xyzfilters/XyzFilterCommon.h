// What the resonant filter series share: the four biquad responses and their
// coefficients, the three ways a biquad stage is held and stepped (direct form I,
// transposed direct form II, and the transposed form whose coefficients glide across
// a block), the ladder that brings stages in one after another, the staggered tuning
// of the five-stage band-pass ladders, the output section of the sampler-style filters
// and the per-frame loop with its guard, seeds and final dither.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace taviromnivar::xyzfilters
{
inline constexpr const char* kXyzCategory = "XYZ Filters";
// The sine saturators stop just past a quarter turn, at this constant.
inline constexpr double kSineLimit = 1.57079633;
// The highest frequency, as a fraction of the sample rate, that a tangent-tuned stage
// is given. At half the rate and above the tangent turns negative and the filter
// unstable, which the frequency maps reach at low host rates; below about 40800 Hz
// every stage tuned higher is held here instead.
inline constexpr double kHighestFraction = 0.49;

// v held within lo..hi: first the smaller of hi and v, then the larger of lo and that.
inline double bounded(double v, double lo, double hi)
{
    return inlineFmax(lo, inlineFmin(hi, v));
}
inline double limitSine(double v)
{
    return bounded(v, -kSineLimit, kSineLimit);
}
// Both channels held so at once, each lane as the double forms hold it.
inline StereoPair bounded(StereoPair v, double lo, double hi)
{
    return inlineFmax(splat<StereoPair>(lo), inlineFmin(splat<StereoPair>(hi), v));
}
// limitSine for a pair that arithmetic has made, as limitComputedUnit holds one within ±1:
// with no bound at zero the packed smaller and larger give what the library's do.
inline StereoPair limitComputedSine(StereoPair v)
{
    const __m128d held = _mm_min_pd(v, _mm_set1_pd(kSineLimit));
    return _mm_max_pd(held, _mm_set1_pd(-kSineLimit));
}
// The library sine of each lane.
inline StereoPair laneSine(StereoPair v)
{
    return pairOf(std::sin(v[0]), std::sin(v[1]));
}
inline double limitUnit(double v)
{
    return bounded(v, -1.0, 1.0);
}
// Both channels held within ±1 at once, lane by lane as limitUnit holds each: with no
// non-number in either lane the packed smaller and larger give what the comparisons
// give (the second operand when they compare equal); otherwise each lane takes the
// library's way.
inline StereoPair limitUnit(StereoPair v)
{
    if (_mm_movemask_pd(_mm_cmpunord_pd(v, v)) != 0) [[unlikely]]
        return pairOf(limitUnit(v[0]), limitUnit(v[1]));
    const __m128d held = _mm_min_pd(_mm_set1_pd(1.0), v);
    return _mm_max_pd(_mm_set1_pd(-1.0), held);
}
// limitUnit for a pair that arithmetic has made (a sum, a product), in which no lane can
// be a signalling non-number. With the bound as their second operand the packed smaller
// and larger give it for a non-number, as the library's smaller does for a quiet one, and
// its value for a sample equal to it; the smaller is never a non-number, so no lane needs
// the library's way.
inline StereoPair limitComputedUnit(StereoPair v)
{
    const __m128d held = _mm_min_pd(v, _mm_set1_pd(1.0));
    return _mm_max_pd(held, _mm_set1_pd(-1.0));
}
// The two lanes without their signs.
inline StereoPair magnitude(StereoPair v)
{
    return pairMagnitude(v);
}
inline double magnitude(double v)
{
    return std::fabs(v);
}
inline double tunableFraction(double fraction)
{
    return inlineFmin(fraction, kHighestFraction);
}

// ---- Biquad responses -------------------------------------------------------------------

enum class Response
{
    bandPass,
    highPass,
    lowPass,
    notch,
};

using Coefficients = ::taviromnivar::BiquadCoefficients;

// The resonant biquad of a response at a normalised frequency and a Q.
inline Coefficients resonantCoefficients(Response response, double fraction, double q)
{
    const double K = bilinearK(fraction);
    const double norm = bilinearNorm(K, q);
    switch (response)
    {
    case Response::bandPass:
        return bilinearBandpass(K, q, norm);
    case Response::highPass:
        return bilinearHighpass(K, q, norm);
    case Response::lowPass:
        return bilinearLowpass(K, q, norm);
    case Response::notch:
        return bilinearNotch(K, q, norm);
    }
    return {};
}

// from × t + to × (1 − t), coefficient by coefficient.
inline Coefficients blend(const Coefficients& from, const Coefficients& to, double t)
{
    const double u = 1.0 - t;
    return {from.a0 * t + to.a0 * u, from.a1 * t + to.a1 * u, from.a2 * t + to.a2 * u,
            from.b1 * t + to.b1 * u, from.b2 * t + to.b2 * u};
}

// ---- Biquad stages ----------------------------------------------------------------------

// Direct form I: per channel the previous two inputs and the previous two stored outputs.
struct DirectMemory
{
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

struct DirectBiquadStage
{
    double fraction = 0.0; // frequency over sample rate
    double q = 0.0;
    Coefficients c;
    DirectMemory channel[2];

    void tune(double newFraction, double newQ, const Coefficients& coefficients)
    {
        fraction = newFraction;
        q = newQ;
        c = coefficients;
    }
    // The filter sum for input x over a channel's memories.
    double sum(double x, const DirectMemory& m) const
    {
        return c.a0 * x + c.a1 * m.x1 + c.a2 * m.x2 - c.b1 * m.y1 - c.b2 * m.y2;
    }
    // Moves the memories on: x becomes the previous input, stored the previous output.
    static void shift(DirectMemory& m, double x, double stored)
    {
        m.x2 = m.x1;
        m.x1 = x;
        m.y2 = m.y1;
        m.y1 = stored;
    }
    double step(double x, int ch)
    {
        DirectMemory& m = channel[ch];
        const double y = sum(x, m);
        shift(m, x, y);
        return y;
    }
    // The output held within ±1 and fed back so.
    double limitedStep(double x, int ch)
    {
        DirectMemory& m = channel[ch];
        const double y = limitUnit(sum(x, m));
        shift(m, x, y);
        return y;
    }
    // Before a run under the recursion linear (the coefficients, or what a member's drive
    // makes of them): memories written under another are carried to stand as much under
    // this one (carryDirectHistory), the values fed back held within ±bound. Left at the old
    // coefficients' weights, a jump of the tuning between the ends of the band rings far
    // above anything either tuning gives. A stage that rests is not touched: it resumes
    // from what it held, carried to the recursion it resumes under.
    void carryBeforeRun(const Coefficients& linear, double bound = std::numeric_limits<double>::infinity())
    {
        if (sameCoefficients(written, linear)) return;
        for (DirectMemory& m : channel)
        {
            carryDirectHistory(written, linear, m.x1, m.x2, m.y1, m.y2);
            m.y1 = std::clamp(m.y1, -bound, bound);
            m.y2 = std::clamp(m.y2, -bound, bound);
        }
        written = linear;
    }
    // The recursion the memories were last written under (all 0 before the stage first runs).
    Coefficients written{};
};

// A direct-form stage's memories of both channels, one pair each, for a block's run.
struct DirectPairMemory
{
    StereoPair x1, x2, y1, y2;

    static DirectPairMemory load(const DirectBiquadStage& stage)
    {
        const DirectMemory& l = stage.channel[0];
        const DirectMemory& r = stage.channel[1];
        return {pairOf(l.x1, r.x1), pairOf(l.x2, r.x2), pairOf(l.y1, r.y1), pairOf(l.y2, r.y2)};
    }
    void store(DirectBiquadStage& stage) const
    {
        stage.channel[0] = {x1[0], x2[0], y1[0], y2[0]};
        stage.channel[1] = {x1[1], x2[1], y1[1], y2[1]};
    }
    // DirectBiquadStage::step and limitedStep on both channels at once.
    StereoPair sum(const Coefficients& c, StereoPair x) const
    {
        return c.a0 * x + c.a1 * x1 + c.a2 * x2 - c.b1 * y1 - c.b2 * y2;
    }
    void shift(StereoPair x, StereoPair stored)
    {
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = stored;
    }
    StereoPair step(const Coefficients& c, StereoPair x)
    {
        const StereoPair y = sum(c, x);
        shift(x, y);
        return y;
    }
    StereoPair limitedStep(const Coefficients& c, StereoPair x)
    {
        const StereoPair y = limitComputedUnit(sum(c, x));
        shift(x, y);
        return y;
    }
};

// Stages that lift what passes them more than twice lift the faint, always positive
// stand-in for silence too, one stage after another, into an offset, a rumble or a hiss
// that stays after the input has stopped (up to full scale). Where a member's stages do,
// they take silence in its place wherever the input as read is digital silence
// (StoppedMemory.h), and their ring plays out from what they hold as it would. Once what
// they give has stayed below -120 dBFS for the silent stretch (heard), their memories let
// go of what is left (SilentLetGo): a ring far below 20 Hz where that is all that is left,
// or what would otherwise fall into the slow denormal range. While sound plays they run
// as they always did, and so do stages that lift less.
struct SilenceWatch
{
    StillRun quiet; // the frames in a row, in silence, at which what the stages give is inaudible
    // The two one-pole low-passes at 20 Hz whose rest is what the stages give above it,
    // started afresh at the first frame of each silence.
    StereoPair low{}, lower{};
    bool watching = false;
};

struct SilenceLetGo
{
    SilentLetGo pace;
    double belowShare = 0.0; // the watch's low-passes' share
    bool letsGo = false;

    // For a block at the rate; letsGo: whether its stages lift what passes them more than twice.
    static SilenceLetGo forBlock(double sampleRate, bool letsGo)
    {
        return {SilentLetGo::at(sampleRate), -std::expm1(-2.0 * kPi * 20.0 / sampleRate), letsGo};
    }

    // One frame before the stages, of inputs as read: whether the stages take silence at
    // it, which they do where both are digital silence. Where the memories of the stages
    // that run (m) let go, they step toward 0.
    template <typename T, std::size_t N>
    [[gnu::always_inline]] bool frame(SilenceWatch& w, T** inputs, int32 i,
                                      std::array<DirectPairMemory, N>& m) const
    {
        if (!(letsGo && digitalSilence(static_cast<double>(inputs[0][i])) &&
              digitalSilence(static_cast<double>(inputs[1][i]))))
        {
            w.quiet.frames = 0;
            w.watching = false;
            return false;
        }
        const double s = pace.shareAt(w.quiet);
        if (s > 0.0)
            for (DirectPairMemory& stage : m)
                for (StereoPair* v : {&stage.x1, &stage.x2, &stage.y1, &stage.y2}) SilentLetGo::apply(*v, s);
        return true;
    }

    // The magnitude of what the stages give above 20 Hz, at a frame at which they took
    // silence: for a cascade whose ring far below 20 Hz comes out as it is, and may be let
    // go once nothing in the band is left.
    [[gnu::always_inline]] StereoPair audiblePart(SilenceWatch& w, StereoPair out) const
    {
        if (!w.watching)
        {
            w.low = out;
            w.lower = splat<StereoPair>(0.0);
            w.watching = true;
        }
        const StereoPair above = out - onePoleToward(w.low, out, belowShare);
        return pairMagnitude(above - onePoleToward(w.lower, above, belowShare));
    }

    // At a frame at which the stages took silence, the magnitude of what counts of what
    // they give: the stretch of quiet runs while it stays below kInaudibleLevel.
    [[gnu::always_inline]] void heard(SilenceWatch& w, StereoPair magnitude) const
    {
        w.quiet.step(magnitude[0] < kInaudibleLevel && magnitude[1] < kInaudibleLevel, pace.longest());
    }
};

// Transposed direct form II: per channel two states.
struct TransposedMemory
{
    double s1 = 0.0;
    double s2 = 0.0;
};

struct BiquadStage
{
    double fraction = 0.0;
    double q = 0.0;
    Coefficients c; // the coefficients in use
    TransposedMemory channel[2];

    void tune(double newFraction, double newQ, const Coefficients& coefficients)
    {
        fraction = newFraction;
        q = newQ;
        c = coefficients;
    }
    double step(double x, int ch)
    {
        TransposedMemory& m = channel[ch];
        const double y = c.a0 * x + m.s1;
        update(m, x, y);
        return y;
    }
    // The output held within ±1; the states are updated from the held value.
    double limitedStep(double x, int ch)
    {
        TransposedMemory& m = channel[ch];
        const double y = limitUnit(c.a0 * x + m.s1);
        update(m, x, y);
        return y;
    }

private:
    void update(TransposedMemory& m, double x, double y) const
    {
        m.s1 = c.a1 * x - c.b1 * y + m.s2;
        m.s2 = c.a2 * x - c.b2 * y;
    }
};

// A transposed stage's states of both channels, one pair each, for a block's run.
struct TransposedPairMemory
{
    StereoPair s1, s2;

    static TransposedPairMemory load(const BiquadStage& stage)
    {
        return {pairOf(stage.channel[0].s1, stage.channel[1].s1),
                pairOf(stage.channel[0].s2, stage.channel[1].s2)};
    }
    void store(BiquadStage& stage) const
    {
        stage.channel[0] = {s1[0], s2[0]};
        stage.channel[1] = {s1[1], s2[1]};
    }
    // BiquadStage::step and limitedStep on both channels at once, with a set of doubles or
    // of pairs (PairCoefficients).
    template <class Set> StereoPair step(const Set& c, StereoPair x)
    {
        const StereoPair y = c.a0 * x + s1;
        update(c, x, y);
        return y;
    }
    template <class Set> StereoPair limitedStep(const Set& c, StereoPair x)
    {
        const StereoPair y = limitComputedUnit(c.a0 * x + s1);
        update(c, x, y);
        return y;
    }

private:
    template <class Set> void update(const Set& c, StereoPair x, StereoPair y)
    {
        s1 = c.a1 * x - c.b1 * y + s2;
        s2 = c.a2 * x - c.b2 * y;
    }
};

// A coefficient set with each coefficient in both lanes of a pair, for a set that changes
// every frame: made once for the frame, not once for every product.
struct PairCoefficients
{
    StereoPair a0, a1, a2, b1, b2;
};

// A transposed stage whose coefficients glide from the previous block's set to the
// current block's across each block.
struct SmoothedBiquadStage : BiquadStage
{
    Coefficients previous;
    Coefficients current;

    // Block start: the current set becomes the previous one, the new set the current.
    void startBlock(double newFraction, double newQ, const Coefficients& next)
    {
        fraction = newFraction;
        q = newQ;
        previous = current;
        current = next;
    }
    // The set in use for a frame with glide factor t (1 at the block's start, 0 at its end).
    void glide(double t) { c = blend(previous, current, t); }
};

// The glide factor of frame i of a block: the share of the block still to come after it.
inline double glideFactor(int32 frame, int32 sampleFrames)
{
    return static_cast<double>(sampleFrames - 1 - frame) / static_cast<double>(sampleFrames);
}

// ---- Stage ladders ----------------------------------------------------------------------

// The weights of N stages brought in one after another by the amount n (0 to N): each
// whole unit of n brings one stage in fully, the fraction fades the next one in. Below 1
// the first weight is n itself; from N − 1 on the last weight is n − (N − 1).
template <std::size_t N> std::array<double, N> ladderWeights(double n)
{
    std::array<double, N> w{};
    std::size_t full = 0;
    while (full + 1 < N && n >= static_cast<double>(full + 1)) ++full;
    for (std::size_t k = 0; k < full; ++k) w[k] = 1.0;
    w[full] = n - static_cast<double>(full);
    return w;
}

// The tuning of the five-stage staggered band-pass ladders: the stages sit evenly, in the
// cube-root domain, from "First" to "Last"; every stage's drive grows with its frequency
// and the drive amount, and the further apart the ends lie, the smaller every stage's
// output scale.
struct StaggeredTuning
{
    std::array<double, 5> fraction{};
    std::array<double, 5> drive{};
    std::array<double, 5> scale{};
    std::array<Coefficients, 5> coefficients{};
};

inline constexpr double kStaggeredQ = 0.7071;
inline constexpr double kStaggeredLowestFraction = 9e-5;

inline StaggeredTuning staggeredTuning(double first, double last, double driveAmount, double sampleRate)
{
    const double mid = (first + last) * 0.5;
    const double spread = 1.001 - std::fabs(first - last);
    const double position[5] = {first, (mid + first) * 0.5, mid, (mid + last) * 0.5, last};
    StaggeredTuning tuning;
    for (std::size_t k = 0; k < 5; ++k)
    {
        double f = position[k] * position[k] * position[k] * 20000.0 / sampleRate;
        if (f < kStaggeredLowestFraction) f = kStaggeredLowestFraction;
        f = tunableFraction(f);
        tuning.fraction[k] = f;
        tuning.drive[k] = driveAmount * f * 37.0 + 0.75;
        tuning.scale[k] = std::sqrt(f) * 6.4 * spread;
        tuning.coefficients[k] = resonantCoefficients(Response::bandPass, f, kStaggeredQ);
    }
    return tuning;
}

// ---- Output section of the sampler-style filters ----------------------------------------

inline constexpr double kOutputLowpassHz = 15500.0;
inline constexpr double kOutputLowpassQ = 0.935;
inline constexpr double kDcCorner = 0.00069;

// One-pole low-pass per channel, its state kept out of the denormal range, whose output
// is taken away from the signal.
struct DcRemover
{
    double memory[2] = {0.0, 0.0};

    double apply(double x, int ch, double amount) { return x - flushedOnePoleToward(memory[ch], x, amount); }
};

// The DC remover's memories of both channels as a pair, for a block's run: apply does
// on both lanes what DcRemover::apply does on each.
struct DcRemoverPair
{
    StereoPair memory;

    static DcRemoverPair load(const DcRemover& d) { return {pairOf(d.memory[0], d.memory[1])}; }
    void store(DcRemover& d) const
    {
        d.memory[0] = memory[0];
        d.memory[1] = memory[1];
    }
    StereoPair apply(StereoPair x, double amount)
    {
        // A lane below the floor is set to +0 (a non-number compares false and stays).
        const __m128d small = _mm_cmplt_pd(magnitude(memory), _mm_set1_pd(kOnePoleFlushFloor));
        memory = _mm_andnot_pd(small, memory);
        memory = (1.0 - amount) * memory + amount * x;
        return x - memory;
    }
};

// The DC remover's amount: a corner of about 4.8 Hz at every sample rate.
inline double dcAmount(float sampleRate)
{
    return kDcCorner / overallScale(sampleRate);
}

// The output low-passes' frequency as a fraction of the sample rate.
inline double outputLowpassFraction(double hz, float sampleRate)
{
    return tunableFraction(hz / static_cast<double>(sampleRate));
}

// The input and drive gain of the sampler-style filters: (value × 10)⁴, about unity at
// 0.1 and 10000 at 1.
inline double samplerGain(double value)
{
    const double v = value * 10.0;
    return v * v * v * v;
}

// The polynomial soft clip after the first output low-pass.
template <class V> inline V softClip(V z)
{
    const V c = limitUnit(z);
    return c - c * c * c * c * c * 0.1768;
}
// softClip for a pair that arithmetic has made: limitComputedUnit gives it what limitUnit
// gives such a pair.
inline StereoPair computedSoftClip(StereoPair z)
{
    const StereoPair c = limitComputedUnit(z);
    return c - c * c * c * c * c * 0.1768;
}

// ---- The frame loop ---------------------------------------------------------------------

// A sample as the filters read it: a non-number or an infinity would stay in the filter
// memories for good, so it is read as silence; then the denormal guard.
inline double readSample(double raw, uint32 seed)
{
    if (!std::isfinite(raw)) raw = 0.0;
    return guardDenormal(raw, seed);
}

// The frames of one block. Both inputs of a frame are read before either output is
// written, so processing in place is safe. steps(left, right, frame) turns the guarded
// inputs into the outputs; then both seeds advance and the float operation dithers.
template <typename T, class Steps>
inline void runFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                      Steps&& steps)
{
    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        double left = readSample(static_cast<double>(in1[i]), seedL);
        double right = readSample(static_cast<double>(in2[i]), seedR);
        steps(left, right, i);
        advanceSeeds(seedL, seedR);
        out1[i] = finishSample<T>(left, seedL);
        out2[i] = finishSample<T>(right, seedR);
    }
}

// readSample on both channels of a frame at once: samples that are finite and not
// smaller than the guard threshold in size pass as they are; a frame with any other
// sample takes readSample lane by lane.
inline StereoPair readSamplePair(double rawL, double rawR, uint32 seedL, uint32 seedR)
{
    const StereoPair raw = pairOf(rawL, rawR);
    const __m128d size = pairMagnitude(raw);
    // Not at or above the threshold (a non-number included), or above the largest double.
    const __m128d special = _mm_or_pd(_mm_cmpnge_pd(size, _mm_set1_pd(kGuardThreshold)),
                                      _mm_cmpgt_pd(size, _mm_set1_pd(std::numeric_limits<double>::max())));
    if (_mm_movemask_pd(special) != 0) [[unlikely]]
        return pairOf(readSample(rawL, seedL), readSample(rawR, seedR));
    return raw;
}

// Calls run(further, mixed) with the count of further stages (0 to 4; more run as 4) and
// whether the dry input is mixed in as constants, so that each count's stage loop unrolls.
template <class Run>
[[gnu::always_inline]] inline void withFurtherStages(std::size_t further, bool mixed, Run&& run)
{
    const auto byCount = [&]<bool Mixed>(std::bool_constant<Mixed> m) __attribute__((always_inline))
    {
        switch (further)
        {
        case 0:
            run(std::integral_constant<std::size_t, 0>{}, m);
            break;
        case 1:
            run(std::integral_constant<std::size_t, 1>{}, m);
            break;
        case 2:
            run(std::integral_constant<std::size_t, 2>{}, m);
            break;
        case 3:
            run(std::integral_constant<std::size_t, 3>{}, m);
            break;
        default:
            run(std::integral_constant<std::size_t, 4>{}, m);
            break;
        }
    };
    if (mixed)
        byCount(std::true_type{});
    else
        byCount(std::false_type{});
}

// runFrames with both channels of a frame in one pair: steps(x, frame) turns the guarded
// pair into the outputs, then both seeds advance and the float operation dithers both
// lanes at once, each with its channel's operations. The seeds are held in one register
// for the block, step side by side and are read as doubles side by side.
template <typename T, class Steps>
[[gnu::always_inline]] inline void runFramePairs(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                                 uint32& seedR, Steps&& steps)
{
    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    __m128i seeds = _mm_setr_epi32(static_cast<int>(seedL), static_cast<int>(seedR), 0, 0);
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        StereoPair x = readSamplePair(static_cast<double>(in1[i]), static_cast<double>(in2[i]),
                                      leftSeed(seeds), rightSeed(seeds));
        // The seeds step on before the steps, which never read them: only the stepped ones
        // are kept across the steps' library calls.
        seeds = pairSeedStep(seeds);
        steps(x, i);
        if constexpr (std::is_same_v<T, float>)
            ditherPairToFloat(x, pairSeedValues(seeds), leftSeed(seeds), rightSeed(seeds), out1[i], out2[i],
                              kStandardDither);
        else
        {
            out1[i] = x[0];
            out2[i] = x[1];
        }
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}
// runFramePairs in chunks of kPairChunk frames: every input of a chunk is read and
// guarded first (the seeds stepping as frame by frame), steps(frames, count) turns the
// chunk's pairs into its outputs in place, then each frame gets its dither. Steps whose
// stages depend only on their own memories and the frame's value before them can run a
// stage over the whole chunk before the next: each stage then sees its frames in order,
// with the operations it has frame by frame, and no frame waits for the whole of the one
// before. Processing in place is safe.
inline constexpr int32 kPairChunk = 32;

template <typename T, class ChunkSteps>
[[gnu::always_inline]] inline void runFramePairChunks(T** inputs, T** outputs, int32 sampleFrames,
                                                      uint32& seedL, uint32& seedR, ChunkSteps&& steps)
{
    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    __m128i seeds = _mm_setr_epi32(static_cast<int>(seedL), static_cast<int>(seedR), 0, 0);
    StereoPair frames[kPairChunk];
    __m128i stepped[kPairChunk]; // each frame's seeds after its step
    for (int32 start = 0; start < sampleFrames; start += kPairChunk)
    {
        const int32 count = std::min(kPairChunk, sampleFrames - start);
        for (int32 i = 0; i < count; ++i)
        {
            frames[i] =
                readSamplePair(static_cast<double>(in1[start + i]), static_cast<double>(in2[start + i]),
                               leftSeed(seeds), rightSeed(seeds));
            seeds = pairSeedStep(seeds);
            stepped[i] = seeds;
        }
        steps(frames, count);
        for (int32 i = 0; i < count; ++i)
        {
            if constexpr (std::is_same_v<T, float>)
                ditherPairToFloat(frames[i], pairSeedValues(stepped[i]), leftSeed(stepped[i]),
                                  rightSeed(stepped[i]), out1[start + i], out2[start + i], kStandardDither);
            else
            {
                out1[start + i] = frames[i][0];
                out2[start + i] = frames[i][1];
            }
        }
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}
} // namespace taviromnivar::xyzfilters
