// The Griasox8 console: a channel, a submix and a buss level, each with an input stage
// (plain or bright) and an output stage with a fader, and a lite pair that chains one
// input and one output stage in a single effect. The stages are built from the two
// sections below; every effect of the family gives only its level's constants.
#pragma once

#include "ConsoleCurves.h"
#include "host/StereoPair.h"
#include "host/effects/shared/ConsoleFilters.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar
{
inline constexpr double kGriasox8Corner = 24000.0;
inline constexpr float kGriasox8HighRate = 49000.0f;
inline constexpr double kGriasox8EncodeLimit = 1.57079633; // slightly above pi/2
inline constexpr double kGriasox8Brightness = 0.61803398;

// How far apart, in samples, the treble section looks: about one sample at 44.1 kHz,
// so 1 at 44.1 and 48 kHz, 2 at 88.2 and 96 kHz and 4 from three times 44.1 kHz on.
inline int32 griasox8Stride(float sampleRate)
{
    const double scale = std::floor(overallScale(sampleRate));
    if (!(scale >= 1.0)) return 1;
    if (scale >= 3.0) return 4;
    return static_cast<int32>(scale);
}

// Moves the nine history places on by the stride and stores x in h0, so that h4 holds
// the sample one stride back and h8 the sample two strides back (of one channel, or of
// both side by side in pairs).
template <class V> inline void advanceHistory(V (&h)[9], int32 stride, V x)
{
    if (stride == 4)
    {
        for (int i = 8; i > 0; --i) h[i] = h[i - 1];
    }
    else if (stride == 2)
    {
        h[8] = h[6];
        h[6] = h[4];
        h[4] = h[2];
        h[2] = h[0];
    }
    else
    {
        h[8] = h[4];
        h[4] = h[0];
    }
    h[0] = x;
}

// What sets one input stage apart from another.
struct Griasox8InputLevel
{
    double threshold = 0.0; // softener threshold T (the bright section has none)
    double share = 0.0;     // softener share S = 1 - T (likewise)
    double q = 0.5;         // Q of the 24 kHz section
    bool decode = false;    // ends with the arcsine that decodes a sum of sine-encoded stages
    bool bright = false;    // the bright curvature section in place of the treble softener
};

// DC remover, treble softener or bright section, the 24 kHz low-pass above 49 kHz and,
// on the sub and buss levels, the decoding arcsine.
struct Griasox8InputSection
{
    double iirAL = 0.0, iirBL = 0.0;
    double iirAR = 0.0, iirBR = 0.0;
    bool highRate = false;
    biquadStage biquad;
    double historyL[9] = {};
    double historyR[9] = {};
    int32 cycleEnd = 1;
    double dc = 0.0;
    // What the DC remover's second state's share per sample is taken up by: 44.1 kHz over
    // the rate below 44.1 kHz, 1 from there up (see removeDc).
    double followBoost = 1.0;

    // At the start of every processing call, also one of no frames.
    void setUp(float sampleRate, double q)
    {
        dc = 12.66 / static_cast<double>(sampleRate);
        followBoost = 1.0 / std::min(overallScale(sampleRate), 1.0);
        for (double* state : {&iirAL, &iirBL, &iirAR, &iirBR})
            if (std::fabs(*state) < 1.18e-37) *state = 0.0;
        highRate = sampleRate > kGriasox8HighRate;
        biquad.set(kGriasox8Corner / static_cast<double>(sampleRate), q);
        cycleEnd = griasox8Stride(sampleRate);
    }
};

// The input section of both channels side by side for one block: the states in pairs of
// lanes, each lane with the operations of one channel, stored back by store(). The rare
// steps (a corner caught by the softener) and the library calls run lane by lane.
struct Griasox8InputPair
{
    Griasox8InputSection& section;
    StereoPair iirA;
    StereoPair iirB;
    StereoPair history[9];
    // The DC remover's shares, held here where no store to the samples can reach them.
    StereoPair dc;
    StereoPair followBoost;
    bool boostsFollow;

    explicit Griasox8InputPair(Griasox8InputSection& s)
        : section(s), iirA(pairOf(s.iirAL, s.iirAR)), iirB(pairOf(s.iirBL, s.iirBR)),
          dc(splat<StereoPair>(s.dc)), followBoost(splat<StereoPair>(s.followBoost)),
          boostsFollow(s.followBoost != 1.0)
    {
        for (int i = 0; i < 9; ++i) history[i] = pairOf(s.historyL[i], s.historyR[i]);
    }

    void store() const
    {
        section.iirAL = iirA[0];
        section.iirAR = iirA[1];
        section.iirBL = iirB[0];
        section.iirBR = iirB[1];
        for (int i = 0; i < 9; ++i)
        {
            section.historyL[i] = history[i][0];
            section.historyR[i] = history[i][1];
        }
    }

    // The two-step DC remover, then the sample goes into the history, moved on by the
    // section's stride (given here where the caller knows it for a chunk).
    StereoPair removeDc(StereoPair x) { return removeDc(x, section.cycleEnd); }
    StereoPair removeDc(StereoPair x, int32 stride)
    {
        const StereoPair zero = splat<StereoPair>(0.0);
        // Two-step DC remover: a one-pole low-pass near 2 Hz, followed by a second state
        // whose speed grows with the first's magnitude; the second is subtracted.
        onePoleToward(iirA, x, dc);
        StereoPair follow = pairMagnitude(iirA) + 0.00001;
        // That speed is a share per sample, and below 44.1 kHz it let what the second
        // state holds after the input (an offset of what the input's level leaned to)
        // fade by the second half as fast: at 22.05 kHz 0.0017 of full scale two seconds
        // after full-scale noise through the lite buss with every control at 1, where 48
        // kHz holds 0.0005. There the share is taken up by 44.1 kHz over the rate (no
        // further than 1, or than it stood), and the state fades as at 44.1 kHz.
        if (boostsFollow)
        {
            const StereoPair most = follow > splat<StereoPair>(1.0) ? follow : splat<StereoPair>(1.0);
            follow = follow * followBoost;
            follow = follow > most ? most : follow;
        }
        onePoleToward(iirB, iirA, follow);
        x = x - iirB;
        // A non-finite sample would leave both states NaN for good (in its own channel).
        // A finite value minus itself is zero.
        const auto undefined = (iirA - iirA) + (iirB - iirB) != zero;
        if (anyLane(undefined)) [[unlikely]]
        {
            iirA = undefined ? zero : iirA;
            iirB = undefined ? zero : iirB;
        }
        advanceHistory(history, stride, x);
        return x;
    }

    // The curvature of the last three history places a stride apart.
    StereoPair curvature() const
    {
        const StereoPair h4 = history[4];
        return (history[0] - h4) - (h4 - history[8]);
    }

    // The bright section: the sample two strides back plus a sine-shaped share of the
    // curvature.
    static StereoPair brighten(StereoPair curvature, StereoPair h8)
    {
        const StereoPair held = clampSamplePair(curvature, -kGriasox8EncodeLimit, kGriasox8EncodeLimit);
        StereoPair y;
        for (int lane = 0; lane < 2; ++lane) y[lane] = h8[lane] + kGriasox8Brightness * std::sin(held[lane]);
        return y;
    }

    // The treble softener, then the limit.
    StereoPair soften(StereoPair x, StereoPair curvature, const Griasox8InputLevel& level) const
    {
        const StereoPair h4 = history[4];
        StereoPair y = x;
        // Only sharp corners are replaced: by the middle sample plus a bounded sine
        // term scaled by that sample's own size.
        // Either test below holds for a lane exactly where its curvature's magnitude lies
        // above the threshold (which is positive).
        if (anyLane(pairMagnitude(curvature) > splat<StereoPair>(level.threshold))) [[unlikely]]
            for (int lane = 0; lane < 2; ++lane)
            {
                const double c = curvature[lane];
                const double h = h4[lane];
                if (c > level.threshold)
                    y[lane] = h + std::sin(c - level.threshold) * std::fabs(h) * level.share;
                if (-c > level.threshold)
                    y[lane] = h - std::sin(-c - level.threshold) * std::fabs(h) * level.share;
            }
        return clampSamplePair(y, -kGriasox8EncodeLimit, kGriasox8EncodeLimit);
    }

    // The 24 kHz low-pass above 49 kHz and the decoding arcsine, on one channel.
    double finish(int channel, double y, const Griasox8InputLevel& level)
    {
        if (section.highRate) y = section.biquad.run(channel, y);
        if (level.decode) y = arcsineCurve(y);
        return y;
    }

    // The steps of process() up to the low-pass.
    StereoPair shape(StereoPair x, const Griasox8InputLevel& level)
    {
        return shape(x, level, section.cycleEnd);
    }
    StereoPair shape(StereoPair x, const Griasox8InputLevel& level, int32 stride)
    {
        x = removeDc(x, stride);
        return level.bright ? brighten(curvature(), history[8]) : soften(x, curvature(), level);
    }

    StereoPair process(StereoPair x, const Griasox8InputLevel& level)
    {
        return process(x, level, section.cycleEnd);
    }
    StereoPair process(StereoPair x, const Griasox8InputLevel& level, int32 stride)
    {
        StereoPair y = shape(x, level, stride);
        for (int lane = 0; lane < 2; ++lane) y[lane] = finish(lane, y[lane], level);
        return y;
    }

    // process() on a chunk's frames in place, a step at a time over all of them: each
    // channel's samples meet every step in their order, and the library calls run one
    // after another.
    void processChunk(StereoPair* frames, int32 count, const Griasox8InputLevel& level)
    {
        // The states of the chunk in a copy that nothing else reaches, so that they stay
        // in registers from frame to frame.
        Griasox8InputPair local(*this);
        local.shapeChunk(frames, count, level);
        iirA = local.iirA;
        iirB = local.iirB;
        for (int i = 0; i < 9; ++i) history[i] = local.history[i];
        if (!section.highRate && !level.decode) return;
        // The rate's choice once for the chunk: the library calls could change it, as far
        // as the compiler knows, and it would be read again after each.
        if (!section.highRate)
        {
            for (int32 i = 0; i < count; ++i)
                frames[i] = pairOf(arcsineCurve(frames[i][0]), arcsineCurve(frames[i][1]));
            return;
        }
        for (int32 i = 0; i < count; ++i)
            frames[i] = pairOf(finish(0, frames[i][0], level), finish(1, frames[i][1], level));
    }

private:
    // The steps of process() up to the low-pass, on a chunk's frames in place: the stride
    // chosen once for the chunk, so that each frame moves only the history places it uses.
    void shapeChunk(StereoPair* frames, int32 count, const Griasox8InputLevel& level)
    {
        if (section.cycleEnd == 4)
            shapeChunkAt<4>(frames, count, level);
        else if (section.cycleEnd == 2)
            shapeChunkAt<2>(frames, count, level);
        else
            shapeChunkAt<1>(frames, count, level);
    }

    template <int32 Stride>
    void shapeChunkAt(StereoPair* frames, int32 count, const Griasox8InputLevel& level)
    {
        if (level.bright)
        {
            StereoPair bend[kFrameChunk];
            StereoPair delayed[kFrameChunk];
            for (int32 i = 0; i < count; ++i)
            {
                removeDc(frames[i], Stride);
                bend[i] = curvature();
                delayed[i] = history[8];
            }
            for (int32 i = 0; i < count; ++i) frames[i] = brighten(bend[i], delayed[i]);
        }
        else
            for (int32 i = 0; i < count; ++i)
            {
                const StereoPair x = removeDc(frames[i], Stride);
                frames[i] = soften(x, curvature(), level);
            }
    }
};

// Soft clipper at -0.4 dB whose output lags its input by one sample.
inline constexpr double kGriasox8ClipThreshold = 0.9549925859;

struct Griasox8Clipper
{
    double lastSample = 0.0;
    bool wasPosClip = false;
    bool wasNegClip = false;

    double process(double x)
    {
        if (wasPosClip)
        {
            if (lastSample > x)
                lastSample = x * 0.2609148 + 0.7058208;
            else
                lastSample = lastSample * 0.7390851 + 0.2491717;
        }
        wasPosClip = false;
        if (x > kGriasox8ClipThreshold)
        {
            wasPosClip = true;
            x = lastSample * 0.2609148 + 0.7058208;
        }
        if (wasNegClip)
        {
            if (x > lastSample)
                lastSample = x * 0.2609148 - 0.7058208;
            else
                lastSample = lastSample * 0.7390851 - 0.2491717;
        }
        wasNegClip = false;
        if (x < -kGriasox8ClipThreshold)
        {
            wasNegClip = true;
            x = lastSample * 0.2609148 - 0.7058208;
        }
        const double out = lastSample;
        lastSample = x;
        return out;
    }
};

struct Griasox8OutputLevel
{
    double q = 0.5;          // Q of the 24 kHz section
    bool bussEnding = false; // +-4 limit and soft clipper in place of the second sine stage
};

// Sine stage with the block's gliding trim, the 24 kHz low-pass above 49 kHz, then a
// second sine stage (channel, sub) or the trim once more, a +-4 limit and the clipper
// (buss).
struct Griasox8OutputSection
{
    SmoothingPair trim{0.5, 0.5}; // the previous and the current block's trim
    bool highRate = false;
    biquadStage biquad;
    Griasox8Clipper clipL;
    Griasox8Clipper clipR;

    void setUp(float sampleRate, float fader, double q)
    {
        trim.shift(2.0 * static_cast<double>(fader));
        highRate = sampleRate > kGriasox8HighRate;
        biquad.set(kGriasox8Corner / static_cast<double>(sampleRate), q);
    }

    // One frame of both channels side by side, one in each lane, with the trim t: the
    // library calls one after the other. With UnitTrim the trim is exactly 1, and the
    // products with it, which would leave every sample as it is, are left out.
    StereoPair processFrame(StereoPair x, double t, const Griasox8OutputLevel& level)
    {
        return highRate ? processFrame<false, true>(x, t, level) : processFrame<false, false>(x, t, level);
    }
    // HighRate: the section's highRate, given where the caller chose it once for a chunk
    // (the library calls could change it, as far as the compiler knows).
    template <bool UnitTrim, bool HighRate>
    StereoPair processFrame(StereoPair x, double t, const Griasox8OutputLevel& level)
    {
        const auto trimmed = [t](StereoPair v) { return UnitTrim ? v : t * v; };
        const auto sineStage = [](StereoPair v)
        {
            v = clampSamplePair(v, -kGriasox8EncodeLimit, kGriasox8EncodeLimit);
            return pairOf(std::sin(v[0]), std::sin(v[1]));
        };
        x = sineStage(trimmed(x));
        if constexpr (HighRate) x = pairOf(biquad.run(0, x[0]), biquad.run(1, x[1]));
        if (!level.bussEnding) return sineStage(trimmed(x));
        return clip(clampSamplePair(trimmed(x), -4.0, 4.0));
    }

    // The buss's chunk while neither clipper was clipping as it starts: until a sample
    // lies beyond the threshold each frame only hands on the one before it, with the
    // last sample held here, and from that frame on the clippers take their full steps.
    template <bool UnitTrim, bool HighRate>
    void processCalmBussChunk(StereoPair* frames, int32 count, int32 framesAfter, int32 sampleFrames,
                              const Griasox8OutputLevel& level)
    {
        const auto trimAt = [&](int32 i) { return UnitTrim ? 1.0 : trim.at(framesAfter - i, sampleFrames); };
        StereoPair last = pairOf(clipL.lastSample, clipR.lastSample);
        for (int32 i = 0; i < count; ++i)
        {
            const double t = trimAt(i);
            const auto trimmed = [t](StereoPair v) { return UnitTrim ? v : t * v; };
            StereoPair x = clampSamplePair(trimmed(frames[i]), -kGriasox8EncodeLimit, kGriasox8EncodeLimit);
            x = pairOf(std::sin(x[0]), std::sin(x[1]));
            if constexpr (HighRate) x = pairOf(biquad.run(0, x[0]), biquad.run(1, x[1]));
            x = clampSamplePair(trimmed(x), -4.0, 4.0);
            if (anyLane(pairMagnitude(x) > splat<StereoPair>(kGriasox8ClipThreshold))) [[unlikely]]
            {
                clipL.lastSample = last[0];
                clipR.lastSample = last[1];
                frames[i] = clip(x);
                for (int32 j = i + 1; j < count; ++j)
                    frames[j] = processFrame<UnitTrim, HighRate>(frames[j], trimAt(j), level);
                return;
            }
            frames[i] = last;
            last = x;
        }
        clipL.lastSample = last[0];
        clipR.lastSample = last[1];
    }

    // Both clippers on a frame. While neither was clipping and neither sample lies beyond
    // the threshold (a NaN does not), each only hands on its last sample and keeps the new
    // one: both lanes are tested at once, and only a frame that needs more takes each
    // clipper's steps.
    StereoPair clip(StereoPair x)
    {
        const bool wasClipping = clipL.wasPosClip || clipL.wasNegClip || clipR.wasPosClip || clipR.wasNegClip;
        if (wasClipping || anyLane(pairMagnitude(x) > splat<StereoPair>(kGriasox8ClipThreshold))) [[unlikely]]
            return pairOf(clipL.process(x[0]), clipR.process(x[1]));
        const StereoPair out = pairOf(clipL.lastSample, clipR.lastSample);
        clipL.lastSample = x[0];
        clipR.lastSample = x[1];
        return out;
    }

    // A chunk's frames in place, the first of them followed by framesAfter frames of the
    // block's sampleFrames.
    void processChunk(StereoPair* frames, int32 count, int32 framesAfter, int32 sampleFrames,
                      const Griasox8OutputLevel& level)
    {
        if (highRate)
            processChunkAt<true>(frames, count, framesAfter, sampleFrames, level);
        else
            processChunkAt<false>(frames, count, framesAfter, sampleFrames, level);
    }

    template <bool HighRate>
    void processChunkAt(StereoPair* frames, int32 count, int32 framesAfter, int32 sampleFrames,
                        const Griasox8OutputLevel& level)
    {
        // A trim held at exactly 1 over the block is exactly 1 at every frame: the glide
        // gives t + (1 - t), and for every t from 0 to 1 that sum rounds to 1 (1 - t is
        // exact from t = 1/2 on, and below it is off by at most half an ulp of 1 - t,
        // which 1 + that error cannot round away from 1).
        const bool unitTrim = trim.paramFrom == 1.0 && trim.paramTo == 1.0;
        if (level.bussEnding &&
            !(clipL.wasPosClip || clipL.wasNegClip || clipR.wasPosClip || clipR.wasNegClip))
        {
            if (unitTrim)
                processCalmBussChunk<true, HighRate>(frames, count, framesAfter, sampleFrames, level);
            else
                processCalmBussChunk<false, HighRate>(frames, count, framesAfter, sampleFrames, level);
            return;
        }
        if (unitTrim)
        {
            for (int32 i = 0; i < count; ++i) frames[i] = processFrame<true, HighRate>(frames[i], 1.0, level);
            return;
        }
        for (int32 i = 0; i < count; ++i)
            frames[i] =
                processFrame<false, HighRate>(frames[i], trim.at(framesAfter - i, sampleFrames), level);
    }
};

// The input stages: no parameters.
template <class Derived, const auto& Params, Griasox8InputLevel Level>
class Griasox8InputStage : public ConsoleEffect<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        input.setUp(this->sampleRate, Level.q);
        Griasox8InputPair both(input);
        // The decoding arcsine runs faster a chunk at a time; without it, the frame's
        // other work overlaps the section's rare or bright sines, both channels side by
        // side from the guard to the dither (in the AVX build where the processor has it).
        if constexpr (Level.decode)
            inWideLanesWherePresent(
                [&]
                {
                    processFramePairChunks<T>(
                        inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                        [&](StereoPair* frames, int32 count) { both.processChunk(frames, count, Level); });
                });
        else
        {
            // Without the decoding arcsine, the steps after the shaping are the low-pass
            // alone, and only at the high rates: the rate's choice and the history's stride
            // once for the block (the library calls could change them, as far as the
            // compiler knows).
            const auto run = [&](auto stride)
            {
                if (input.highRate)
                    processFramePairsInWideLanes<T>(
                        inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                        [&](StereoPair& frame) { frame = both.process(frame, Level, stride()); });
                else
                    processFramePairsInWideLanes<T>(
                        inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                        [&](StereoPair& frame) { frame = both.shape(frame, Level, stride()); });
            };
            if (input.cycleEnd == 4)
                run(std::integral_constant<int32, 4>{});
            else if (input.cycleEnd == 2)
                run(std::integral_constant<int32, 2>{});
            else
                run(std::integral_constant<int32, 1>{});
        }
        both.store();
    }

    Griasox8InputSection input;
};

// The output stages: parameter 0 is the fader.
template <class Derived, const auto& Params, Griasox8OutputLevel Level>
class Griasox8OutputStage : public ConsoleEffect<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        output.setUp(this->sampleRate, this->param[0], Level.q);
        // Both channels side by side from the guard to the dither, a chunk at a time.
        inWideLanesWherePresent(
            [&]
            {
                int32 first = 0;
                processFramePairChunks<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                          [&](StereoPair* frames, int32 count)
                                          {
                                              output.processChunk(frames, count, sampleFrames - 1 - first,
                                                                  sampleFrames, Level);
                                              first += count;
                                          });
            });
    }

    Griasox8OutputSection output;
};

// The lite pair: one level's input and output stage in a single effect, with the
// fader's trim gliding across each block. Parameter 0 is the fader.
template <class Derived, const auto& Params, Griasox8InputLevel In, Griasox8OutputLevel Out>
class Griasox8LiteStage : public ConsoleEffect<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        input.setUp(this->sampleRate, In.q);
        output.setUp(this->sampleRate, this->param[0], Out.q);
        Griasox8InputPair both(input);
        inWideLanesWherePresent(
            [&]
            {
                int32 first = 0;
                processFramePairChunks<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                          [&](StereoPair* frames, int32 count)
                                          {
                                              both.processChunk(frames, count, In);
                                              output.processChunk(frames, count, sampleFrames - 1 - first,
                                                                  sampleFrames, Out);
                                              first += count;
                                          });
            });
        both.store();
    }

    Griasox8InputSection input;   // DC remover, softener and biquadA
    Griasox8OutputSection output; // sine stages, biquadB and the buss clipper
};
} // namespace taviromnivar
