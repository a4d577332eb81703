// A stereo tripler: the dry signal in the middle, the left channel re-read slightly
// faster or slower than it was written and the right the opposite way. When a read
// delay runs out of its ring it jumps to a recorded zero crossing chosen to match the
// recent output, so that splices stay smooth.
#pragma once

#include "ModulatedDelayCommon.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cstdint>

namespace taviromnivar::KoumuzzBejourk
{
inline double spreadShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double spreadFromText(double x)
{
    return (x + 1.0) * 0.5;
}

enum
{
    kSpread,
    kTighten,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Spread", "", 0.5f, spreadShown, spreadFromText),
    numberParam("Tighten", "", 0.5f),
    numberParam("Dry/Wet", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kFixed = 8388352.0;
inline constexpr int32 kCrossings = 256;

inline int32 saturated(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32>(v);
}

// One side: its ring, its table of zero crossings, its read delay and output history.
struct Side
{
    int32 ring[131076] = {};
    int32 crossPos[258] = {};
    int32 crossCur[258] = {};
    int32 crossPrev[258] = {};
    int32 crossPrev2[258] = {};
    int32 outHistory[4] = {};
    int32 readCounter = 0;
    int32 crossIndex = 0;
    int32 crossCount = 0;
    double readDelay = 0.0;
    bool splice = false;

    void forgetCrossings()
    {
        crossIndex = 0;
        crossCount = 0;
    }

    void store(int32 writePos, int32 prev, int32 prev2, int32 length, double value)
    {
        const int32 v = truncateToInt(value * kFixed);
        ring[writePos] = v;
        ring[writePos + length] = v;
        const int32 before = ring[prev];
        if ((before > 0 && v < 0) || (before < 0 && v > 0))
        {
            ++crossIndex;
            ++crossCount;
            if (crossIndex > kCrossings) crossIndex = 0;
            if (crossCount > kCrossings) crossCount = kCrossings;
            crossPos[crossIndex] = writePos;
            crossCur[crossIndex] = v;
            crossPrev[crossIndex] = before;
            crossPrev2[crossIndex] = ring[prev2];
        }
    }

    // With no crossing recorded the delay wraps by the ring length; otherwise it jumps to
    // the crossing whose last three values best continue the recent output.
    void spliceTo(double wrapDelay, double bias)
    {
        if (crossCount < 1)
            readDelay = wrapDelay;
        else
        {
            readDelay = 0.0;
            double best = 99999999.0;
            int32 chosen = 0;
            for (int32 n = crossCount - 1; n >= 0; --n)
            {
                int32 index = crossIndex + n;
                if (index > kCrossings) index -= kCrossings;
                const int64_t recent =
                    static_cast<int64_t>(outHistory[0]) + outHistory[1] + outHistory[2] + outHistory[3];
                const int32 sum = saturated(recent - crossCur[index] - crossPrev[index] - crossPrev2[index]);
                const double cost = static_cast<double>(sum) - n * bias;
                if (cost < best)
                {
                    best = cost;
                    chosen = index;
                }
            }
            readDelay = crossPos[chosen] - readCounter;
        }
        splice = true;
        forgetCrossings();
    }

    void moveDelay(double by, int32 length, double bias)
    {
        readDelay += by;
        if (readDelay > length) spliceTo(readDelay - length, bias);
        if (readDelay < 0.0) spliceTo(readDelay + length, bias);
    }

    void read(int32 writePos, int32 length)
    {
        const double whole = std::floor(readDelay);
        const double frac = readDelay - whole;
        int64_t r = static_cast<int64_t>(writePos) - truncateToInt(whole);
        // Whole ring lengths added or taken away until the position lies in 0..length.
        if (r < 0)
        {
            r %= length;
            if (r < 0) r += length;
        }
        if (r > length) r = (r - 1) % length + 1;
        const int64_t b0 = ring[r];
        const int64_t b1 = ring[r + 1];
        const int64_t b2 = ring[r + 2];
        int64_t out = (static_cast<int64_t>(truncateToInt((1.0 - frac) * static_cast<double>(b0))) + b1 +
                       truncateToInt(static_cast<double>(b2) * frac) - (b0 - 2 * b1 + b2) / 50) /
                      2;
        // A read past full scale is replaced by the line through the last two outputs, held
        // within full scale: the treble stage lifts noise near the top of the band by some
        // 20 dB, so reads past full scale come in runs, and each run's line, taken on from
        // the last, ran out to the output's limit (+12 dBFS from -20 dBFS noise).
        const int64_t kFullScale = static_cast<int64_t>(kFixed);
        const int64_t continued = std::clamp<int64_t>(2 * static_cast<int64_t>(outHistory[1]) - outHistory[2],
                                                      -kFullScale, kFullScale);
        if (out > kFullScale || out < -kFullScale) out = continued;
        advanceRingPosition(readCounter, length);
        if (splice)
        {
            splice = false;
            out = (continued + out) / 2;
        }
        const int32 o = saturated(out);
        if ((outHistory[1] > 0 && o < 0) || (outHistory[1] < 0 && o > 0)) readCounter = 0;
        outHistory[0] = o;
    }

    void shiftHistory()
    {
        outHistory[3] = outHistory[2];
        outHistory[2] = outHistory[1];
        outHistory[1] = outHistory[0];
    }
};

class KoumuzzBejourk : public EffectFrame<KoumuzzBejourk, kParams>
{
public:
    static constexpr const char* effectName = "KoumuzzBejourk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Spread and Tighten are held to 0..1: the read would otherwise outrun the ring.
        const double step = (unitRange(param[kSpread]) * 2.0 - 1.0) * 0.041666666666667;
        const float loose = 1.0f - static_cast<float>(unitRange(param[kTighten]));
        // The ring's length is counted in frames; below 44.1 kHz it spans the time it spans at
        // 44.1 kHz, which its replay lasts once the input stops: at 22.05 kHz the replay lasted
        // twice as long, and two seconds after full-scale noise the voices still sounded 50 dB
        // above 48 kHz's.
        double span = 65536.0 - (1.0 - std::pow(static_cast<double>(loose), 2.0)) * 65530.0;
        const double scale = overallScale(sampleRate);
        if (scale < 1.0) span = std::max(6.0, span * scale);
        const int32 length = static_cast<int32>(span);
        const double bias = std::pow(unitRange(param[kTighten]), 3.0);
        const double wet = param[kDryWet];
        const double dry = 1.0 - wet;
        const double leak = alternatingPairLeakAt(sampleRate);

        // The frames are read, guarded and dithered as pairs, both channels' pair filters
        // and output mixes side by side; the whole loop in the AVX forms where the
        // processor has them.
        inWideLanesWherePresent(
            [&]
            {
                processFramePairs<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair& frame)
                    {
                        const StereoPair in = pairFiniteOrZero(frame);
                        const StereoPair g = pairs.step(in, flip, leak);
                        flip = !flip;
                        if (length != ringLength)
                        {
                            left.forgetCrossings();
                            right.forgetCrossings();
                            ringLength = length;
                        }
                        advanceRingPosition(writePos, length);
                        const int32 prev = writePos == 0 ? length - 1 : writePos - 1;
                        const int32 prev2 = writePos - 2 < 0 ? writePos - 2 + length : writePos - 2;
                        const StereoPair stored = in + g;
                        left.store(writePos, prev, prev2, length, stored[0]);
                        right.store(writePos, prev, prev2, length, stored[1]);
                        left.moveDelay(-step, length, bias);
                        right.moveDelay(step, length, bias);
                        left.read(writePos, length);
                        right.read(writePos, length);
                        left.shiftHistory();
                        right.shiftHistory();
                        const StereoPair recent = pairOf(static_cast<double>(left.outHistory[1]),
                                                         static_cast<double>(right.outHistory[1]));
                        const StereoPair v = recent / kFixed * wet + dry * in;
                        frame = inlineFmax(splat<StereoPair>(-4.0), inlineFmin(splat<StereoPair>(4.0), v));
                    });
            });
    }

private:
    Side left;
    Side right;
    // Both sides' alternating pair filters, left and right side by side.
    AlternatingPairFilter<StereoPair> pairs;
    int32 writePos = 0;
    int32 ringLength = 16386;
    bool flip = false;
};
} // namespace taviromnivar::KoumuzzBejourk
