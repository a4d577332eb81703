// The Guzokvom console: a slew limiter that caps how far the value may move away from
// each of the last 13 inputs, with allowances that grow by 1.1 per sample of age, so
// loud fast changes are spread over several samples while quiet or slow material passes
// untouched. The channel shapes its gained input with a sine before the limiter; the
// buss undoes that shaping with an arcsine after it.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>
#include <limits>

namespace taviromnivar
{
enum
{
    kGuzokvomInput,
    kGuzokvomParamCount
};

inline constexpr EffectParam kGuzokvomParams[] = {numberParam("Input", "", 1.0f)};

inline constexpr int kGuzokvomStages = 13;

// The allowances at 44.1 kHz, each 1.1 times the one before.
inline constexpr double kGuzokvomAllowance[kGuzokvomStages] = {
    0.618033988749894, 0.679837387624884, 0.747821126387373, 0.82260323902611, 0.904863562928721,
    0.995349919221593, 1.094884911143752, 1.204373402258128, 1.32481074248394, 1.457291816732335,
    1.603020998405568, 1.763323098246125, 1.939655408070737};

// The last kGuzokvomStages gained inputs of both channels, newest first: a ring twice as
// long, each input written at two places, so that from the newest on they lie in order
// and one input moves in without the others moving.
struct GuzokvomHistory
{
    StereoPair ring[2 * kGuzokvomStages];
    int newest = 0;

    GuzokvomHistory(const double (&left)[kGuzokvomStages], const double (&right)[kGuzokvomStages])
    {
        for (int k = 0; k < kGuzokvomStages; ++k)
            ring[k] = ring[k + kGuzokvomStages] = pairOf(left[k], right[k]);
    }

    // The input `age` frames before the newest one.
    StereoPair operator[](int age) const { return ring[newest + age]; }

    // The inputs from the newest on, in order.
    const StereoPair* stored() const { return ring + newest; }

    void push(StereoPair x)
    {
        newest = newest == 0 ? kGuzokvomStages - 1 : newest - 1;
        ring[newest] = ring[newest + kGuzokvomStages] = x;
    }

    // Whether |y - h| exceeds its allowance for any stored input h in either lane: the
    // inputs two at a time in four lanes (in one register where the processor has AVX, in
    // two otherwise), the last one on its own.
    bool anyBeyond(StereoPair y, const StereoPair (&allowance)[kGuzokvomStages]) const
    {
        using WideBits = long long __attribute__((vector_size(32)));
        const WidePair y2 = {y[0], y[1], y[0], y[1]};
        const WideBits noSign = ~WideBits{} ^ (WideBits{} + std::numeric_limits<long long>::min());
        WideBits beyond = {};
        for (int age = 0; age + 1 < kGuzokvomStages; age += 2)
        {
            WidePair h;
            WidePair a;
            __builtin_memcpy(&h, &ring[newest + age], sizeof h);
            __builtin_memcpy(&a, &allowance[age], sizeof a);
            beyond |= reinterpret_cast<WidePair>(reinterpret_cast<WideBits>(y2 - h) & noSign) > a;
        }
        using PairBits = long long __attribute__((vector_size(16)));
        PairBits low;
        PairBits high;
        __builtin_memcpy(&low, &beyond, sizeof low);
        __builtin_memcpy(&high, reinterpret_cast<const char*>(&beyond) + sizeof low, sizeof high);
        constexpr int last = kGuzokvomStages - 1;
        const PairBits lastBeyond = pairMagnitude(y - (*this)[last]) > allowance[last];
        return anyLane(low | high | lastBeyond);
    }

    void store(double (&left)[kGuzokvomStages], double (&right)[kGuzokvomStages]) const
    {
        for (int k = 0; k < kGuzokvomStages; ++k)
        {
            left[k] = (*this)[k][0];
            right[k] = (*this)[k][1];
        }
    }
};

template <class Derived, bool Buss> class GuzokvomConsole : public ConsoleEffect<Derived, kGuzokvomParams>
{
public:
    GuzokvomConsole()
    {
        for (int k = 0; k < kGuzokvomStages; ++k) stageAllowance[k] = kGuzokvomAllowance[k];
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float setting = this->param[kGuzokvomInput];
        inputGain.startBlock(setting);
        const double scale = overallScale(this->sampleRate);
        StereoPair allowance[kGuzokvomStages];
        for (int k = 0; k < kGuzokvomStages; ++k)
        {
            stageAllowance[k] = kGuzokvomAllowance[k] / scale;
            allowance[k] = splat<StereoPair>(stageAllowance[k]);
        }
        const double calmLimit = calmStepLimit(stageAllowance);
        // Both channels run side by side from the guard to the dither, their histories and
        // the allowances in pairs held for the block, each lane with the operations of one
        // channel. A settled gain gives every frame of the block the same gain, without
        // its steps.
        GuzokvomHistory history(inputHistoryL, inputHistoryR);
        const bool settled = inputGain.settled(setting);
        const double heldGain = inputGain.gainSmoothed;
        inWideLanesWherePresent(
            [&]
            {
                // The count is the frame loop's own, out of reach of its calls, so that it
                // stays in a register.
                Calm calm{calmLimit, calmNear(stageAllowance)};
                // A settled gain of exactly 1 leaves the samples as they are.
                if (settled && heldGain == 1.0)
                    processFramePairs<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                         [&history, &allowance, &calm](StereoPair& frame)
                                         { frame = channels(frame, history, allowance, calm); });
                else if (settled)
                    processFramePairs<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                         [&history, &allowance, &calm, heldGain](StereoPair& frame)
                                         { frame = channels(frame * heldGain, history, allowance, calm); });
                else
                    processFramePairs<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                         [&](StereoPair& frame)
                                         {
                                             inputGain.apply(setting, frame);
                                             frame = channels(frame, history, allowance, calm);
                                         });
            });
        history.store(inputHistoryL, inputHistoryR);
    }

    InertiaGain inputGain;
    double inputHistoryL[kGuzokvomStages] = {}; // entry 0 the previous frame's gained input
    double inputHistoryR[kGuzokvomStages] = {};
    double stageAllowance[kGuzokvomStages] = {};

private:
    // The buss limits the input itself, whose history is the inputs before it: the sample
    // lies no further from the one k + 1 frames back than the sum of the k + 1 steps
    // between them. Where each of the last kGuzokvomStages steps (this frame's included)
    // was finite and at most `limit`, half of the smallest allowance over the count of
    // steps it spans, |y - h| stays below every stage's allowance even as rounded (within
    // a few parts in 2^53 of the sum), and no stage can limit: the test of all of them is
    // left out. Counted afresh each block.
    // The channel limits the sine of its input y, whose history is the inputs before the
    // sine: |y - h| is at most |y - x| + |x - h|, and where |y - x| is also at most `near`,
    // a quarter of the smallest allowance, the two stay within three quarters of each
    // stage's allowance, again as rounded, and no stage can limit either.
    struct Calm
    {
        double limit;
        double near;
        int steps = 0;
    };

    static double calmNear(const double (&stageAllowance)[kGuzokvomStages])
    {
        double smallest = stageAllowance[0];
        for (int k = 1; k < kGuzokvomStages; ++k) smallest = std::fmin(smallest, stageAllowance[k]);
        return 0.25 * smallest;
    }

    static double calmStepLimit(const double (&stageAllowance)[kGuzokvomStages])
    {
        double limit = stageAllowance[0];
        for (int k = 1; k < kGuzokvomStages; ++k) limit = std::fmin(limit, stageAllowance[k] / (k + 1));
        return 0.5 * limit;
    }

    static StereoPair channels(StereoPair x, GuzokvomHistory& history,
                               const StereoPair (&allowance)[kGuzokvomStages], Calm& calm)
    {
        StereoPair y = x;
        if constexpr (!Buss)
            for (int lane = 0; lane < 2; ++lane) y[lane] = std::sin(x[lane]);
        // A step that is not a number fails the test, and so does an infinite one.
        const auto calmStep = pairMagnitude(x - history[0]) <= splat<StereoPair>(calm.limit);
        calm.steps = _mm_movemask_pd(reinterpret_cast<__m128d>(calmStep)) == 3 ? calm.steps + 1 : 0;
        bool mayLimit = calm.steps < kGuzokvomStages;
        if constexpr (!Buss)
        {
            // Likewise a sine that is not a number, or one of one.
            const auto nearSine = pairMagnitude(y - x) <= splat<StereoPair>(calm.near);
            mayLimit = mayLimit || _mm_movemask_pd(reinterpret_cast<__m128d>(nearSine)) != 3;
        }
        // A stage limits only where |y - h| exceeds its allowance (either test of the stage
        // implies that one), and until one does the sample does not change: so all stages
        // are tested at once on the sample as it came, and only where one may limit do
        // they run in turn.
        if (mayLimit && history.anyBeyond(y, allowance)) [[unlikely]]
            y = limited(y, history.stored(), allowance);
        // The channel's history holds the input before the sine.
        history.push(x);
        if constexpr (Buss)
        {
            const StereoPair held = clampSamplePair(y, -1.0, 1.0);
            y = pairOf(std::asin(held[0]), std::asin(held[1]));
        }
        return y;
    }

    // The stages in turn, each on the sample as the ones before left it.
    // stored[k]: the input k frames before the newest one.
    [[gnu::noinline, gnu::cold]] static StereoPair limited(StereoPair y, const StereoPair* stored,
                                                           const StereoPair (&allowance)[kGuzokvomStages])
    {
        for (int k = 0; k < kGuzokvomStages; ++k)
        {
            const StereoPair h = stored[k];
            const StereoPair d = y - h; // taken before this stage's change
            // Where a lane is limited each lane keeps what its own test picks.
            const auto up = d > allowance[k];
            const auto down = -d > allowance[k];
            if (anyLane(up) || anyLane(down))
            {
                y = up ? h + allowance[k] : y;
                y = down ? h - allowance[k] : y;
            }
        }
        return y;
    }
};
} // namespace taviromnivar
