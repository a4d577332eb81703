// A synthesiser-style low-pass: up to 32 resonant one-pole stages in series whose
// coefficient follows the level of the signal as "Hard" sets, with cutoff, hardness and
// resonance gliding across each block, and a sine on the way out.
#pragma once

#include "PassFilterFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/RatesAbove48k.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::DrenyxSnaedwult
{
using namespace passfilters;

enum
{
    kFreq,
    kHard,
    kReso,
    kPoles,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Hard", "", 0.5f),
    numberParam("Reso", "", 0.0f),
    numberParam("Poles", "", 0.5f),
};

inline constexpr int kStateSize = 37;
// The most stages that run, whatever value "Poles" holds.
inline constexpr double kMostPoles = 32.0;

// One channel's stages.
struct Channel
{
    double poleState[kStateSize] = {};
    double poleFeed[kStateSize] = {};

    // Every stage back to rest when one holds an infinity or a non-number (x × 0 is 0 for
    // every finite x and a non-number otherwise).
    void restartIfNotFinite()
    {
        double probe = 0.0;
        for (int i = 0; i < kStateSize; ++i) probe += poleState[i] * 0.0 + poleFeed[i] * 0.0;
        if (probe == 0.0) [[likely]]
            return;
        *this = Channel{};
    }
};

// Where the input has fallen silent, a stage whose coefficient has all but come to 0
// (its state would take more than a second to move) no longer follows anything: after a move
// of "Freq" to 0, or with "Hard" above the middle at a low "Freq", it held what it last had
// for ever, and the sine gave it out as an offset of up to two thirds of full scale. Such a
// stage lets go of its state instead (StoppedMemory.h). While any input comes in, and at
// every setting where the stages still move, the stages are as they were.
struct Stopping
{
    bool anySilent = false;             // whether a frame of the chunk is silent in a channel
    const StereoPair* silent = nullptr; // per frame: 1 in the lane of a silent channel, else 0
    StereoPair stopsBelow{};            // the coefficient below which a stage has all but stopped
    StoppedMemoryRelease release;
};
// A channel's input this small is silence (the denormal guard's noise lies below 6e-8).
inline constexpr double kSilentInput = 1e-7;

class DrenyxSnaedwult : public EffectFrame<DrenyxSnaedwult, kParams>
{
public:
    static constexpr const char* effectName = "DrenyxSnaedwult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Both channels of a chunk's frames through the stages, side by side; f, h and r per
    // frame (all three glide).
    static void stages(Channel& cL, Channel& cR, StereoPair* x, int32 count, double poleCount,
                       const StereoPair* f, const StereoPair* h, const StereoPair* r,
                       const Stopping& stopping);

    SmoothingPair freqPair;
    SmoothingPair hardPair;
    SmoothingPair resoPair;
    Channel left;
    Channel right;
};

// Each channel's stages wait on one another, the two channels not. A stage keeps its
// state to itself and takes only the value the stage before gave the same frame, so the
// stages run staggered over the chunk (staggeredTurns), a turn's stages, on different
// frames, side by side.
inline void DrenyxSnaedwult::stages(Channel& cL, Channel& cR, StereoPair* x, int32 count, double poleCount,
                                    const StereoPair* f, const StereoPair* h, const StereoPair* r,
                                    const Stopping& stopping)
{
    int stageCount = 0;
    while (stageCount < poleCount) ++stageCount;
    StereoPair state[kStateSize];
    StereoPair feed[kStateSize];
    for (int i = 0; i < stageCount; ++i)
    {
        state[i] = pairOf(cL.poleState[i], cR.poleState[i]);
        feed[i] = pairOf(cL.poleFeed[i], cR.poleFeed[i]);
    }
    const StereoPair zero = {0.0, 0.0};
    staggeredTurns(
        stageCount, count,
        [&](int32 first, int32 last, int32 turn)
        {
            for (int32 i = first; i <= last; ++i)
            {
                const int32 n = turn - i;
                StereoPair& s = state[i];
                StereoPair& fb = feed[i];
                const StereoPair y = x[n];
                // The greater of the level's coefficient and 0 as std::max gives
                // it: 0 only where 0 is above it, so -0 and a non-number stay.
                const StereoPair coefficient = reinterpret_cast<StereoPair>(
                    _mm_max_pd(reinterpret_cast<__m128d>(zero),
                               reinterpret_cast<__m128d>(pairMagnitude(y) * h[n] + f[n])));
                if (stopping.anySilent) [[unlikely]]
                {
                    const auto stops = (stopping.silent[n] != 0.0) & (coefficient < stopping.stopsBelow);
                    if (anyLane(stops))
                    {
                        StereoPair releasedState = s;
                        StereoPair releasedFeed = fb;
                        stopping.release.apply(releasedState);
                        stopping.release.apply(releasedFeed);
                        s = stops ? releasedState : s;
                        fb = stops ? releasedFeed : fb;
                    }
                }
                onePoleToward(fb, y - s, coefficient);
                const StereoPair e =
                    (((1.0 - r[n]) * coefficient + r[n]) * (fb * coefficient) + s) * (1.0 - coefficient);
                x[n] = y * coefficient + e;
                s = coefficient * x[n] + e;
            }
        });
    for (int i = 0; i < stageCount; ++i)
    {
        cL.poleState[i] = state[i][0];
        cR.poleState[i] = state[i][1];
        cL.poleFeed[i] = feed[i][0];
        cR.poleFeed[i] = feed[i][1];
    }
}

template <typename T> void DrenyxSnaedwult::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The coefficient is Freq raised to a power that grows with the rate, so its corner falls
    // far faster than the rate rises: at Freq 0.5 a share of 0.12 at 48 kHz became 0.001 at
    // 352.8 kHz, and full-scale noise came out 25 dB quieter there. From 48 kHz up it keeps at
    // least the corner 48 kHz gives it.
    const double scale = overallScale(sampleRate);
    const double freq = param[kFreq];
    freqPair.shift(
        shareNotBelowCornerAt48k(std::pow(freq, scale + 2.0), std::pow(freq, kRateFactorAt48k + 2.0), scale));
    hardPair.shift(param[kHard]);
    resoPair.shift(std::min(static_cast<double>(param[kReso]) + freqPair.paramTo, 1.0));
    // A typed "Poles" above 1 would ask for more stages than are kept.
    const double poleCount = std::min(static_cast<double>(param[kPoles]) * 32.0, kMostPoles);
    Stopping stopping;
    stopping.stopsBelow = splat<StereoPair>(1.0 / static_cast<double>(sampleRate));
    stopping.release = StoppedMemoryRelease::forCoefficient(0.0, sampleRate);

    int32 done = 0;
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* sampleL, double* sampleR, int32 count)
        {
            // The stages read only the chunk's first count frames; the rest starts at zero
            // so that no compiler takes it for a read of something never written.
            StereoPair x[kFrameChunk];
            StereoPair f[kFrameChunk] = {};
            StereoPair h[kFrameChunk] = {};
            StereoPair r[kFrameChunk] = {};
            for (int32 n = 0; n < count; ++n)
            {
                const int32 framesLeft = sampleFrames - 1 - (done + n);
                f[n] = splat<StereoPair>(freqPair.at(framesLeft, sampleFrames));
                h[n] = splat<StereoPair>(hardPair.at(framesLeft, sampleFrames) - 0.5);
                r[n] = splat<StereoPair>(resoPair.at(framesLeft, sampleFrames));
                x[n] = pairOf(sampleL[n], sampleR[n]);
            }
            StereoPair silent[kFrameChunk] = {};
            stopping.anySilent = false;
            for (int32 n = 0; n < count; ++n)
            {
                const auto quiet = pairMagnitude(x[n]) < splat<StereoPair>(kSilentInput);
                silent[n] = quiet ? splat<StereoPair>(1.0) : splat<StereoPair>(0.0);
                stopping.anySilent = stopping.anySilent || anyLane(quiet);
            }
            stopping.silent = silent;
            stages(left, right, x, count, poleCount, f, h, r, stopping);
            // Where "Hard" opens the stages past a coefficient of 1 a loud signal grows
            // in every stage, until it is no longer finite; such a frame is silence and
            // the channel starts again from rest.
            for (int32 n = 0; n < count; ++n)
            {
                sampleL[n] = std::isfinite(x[n][0]) ? std::sin(x[n][0]) : 0.0;
                sampleR[n] = std::isfinite(x[n][1]) ? std::sin(x[n][1]) : 0.0;
            }
            left.restartIfNotFinite();
            right.restartIfNotFinite();
            done += count;
        },
        kSilencingFrame);
}
} // namespace taviromnivar::DrenyxSnaedwult
