// A one-pole memory whose coefficient is exactly 0 no longer moves. As a lowpass it would
// give its last value for ever, as a highpass keep taking it away from the input; and
// memories used in turn (on alternate frames, or round a longer cycle) would repeat what
// they last held as a tone at half the rate or a fraction of it, long after the input has
// stopped. This happens only once a control has moved to 0: held there from the start, the
// memory never leaves 0.
//
// While its coefficient is 0 such a memory lets go instead: each use moves it toward 0
// with a time constant of kStoppedMemorySeconds, and it is cleared once it has become too
// small to matter (the one-pole flush floor), so it never sinks into the denormal range. A
// memory that is 0 already stays exactly 0, so a setting held at 0 from the start gives the
// output it always gave.
#pragma once

#include "host/EffectConventions.h"
#include "host/StereoPair.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar
{
inline constexpr double kStoppedMemorySeconds = 0.005;

struct StoppedMemoryRelease
{
    // The share each use takes from the memory; 0 while the memory moves of its own.
    double share = 0.0;

    // For a block whose memories move by `coefficient` at the given rate.
    static StoppedMemoryRelease forCoefficient(double coefficient, double sampleRate)
    {
        StoppedMemoryRelease r;
        if (coefficient == 0.0) r.share = -std::expm1(-1.0 / (kStoppedMemorySeconds * sampleRate));
        return r;
    }

    bool releases() const { return share > 0.0; }

    // One use of a stopped memory.
    void apply(double& memory) const { flushedOnePoleToward(memory, 0.0, share); }
    void apply(StereoPair& memory) const { flushedOnePoleToward(memory, splat<StereoPair>(0.0), share); }
};

// A memory's one-pole step toward x by the share c, or its release where c is 0.
inline void stepOrRelease(double& memory, double x, double share, const StoppedMemoryRelease& release)
{
    if (release.releases())
        release.apply(memory);
    else
        onePoleToward(memory, x, share);
}

inline void stepOrRelease(StereoPair& memory, StereoPair x, double share, const StoppedMemoryRelease& release)
{
    if (release.releases())
        release.apply(memory);
    else
        onePoleToward(memory, x, share);
}

// Silence, and what a stage lets go of in it.
//
// Digital silence is what the denormal guard stands in for: its stand-in, a faint and
// always positive noise below 6e-8, is no sound, but stages that lift what passes them, or
// reducers whose choices it tips, make sound of it (a rumble, a hiss, an offset, bursts of
// a step) that goes on for as long as the silence does. Only the guard's own test tells it
// from sound: a quiet fade, however far below -140 dBFS it sinks, is sound.
//
// A silent input, for a memory that the level of its input moves: every sample below
// kSilentSample (-140 dBFS) for kSilentInputSeconds, half a period of the lowest tone heard
// (20 Hz). A tone in the audible band whose peaks reach -140 dBFS rises above it within
// that stretch, however quiet its fade, while a fade that has sunk below it may stay there
// for long.
//
// Silence at the input is no reason to cut what a stage still gives: a resonant filter's
// ring, a slow filter's decay go on after the input has stopped and play out as they
// would. A stage lets go in silence only of what can no longer be heard: what it would
// still give once that has fallen below kInaudibleLevel (-120 dBFS), or an offset or a
// drift far below 20 Hz that nothing else removes (a memory that stands all but still).
// And it lets go of that gently (SilentLetGo): dropped within a few milliseconds, an
// offset comes out as a thump (a 5 ms drop gives 12 dB below the offset in the audible
// band).
inline constexpr double kSilentSample = 1e-7;
inline constexpr double kSilentInputSeconds = 0.025;
inline constexpr double kInaudibleLevel = 1e-6;

// Whether a sample as read is digital silence: one the denormal guard stands in for.
inline bool digitalSilence(double raw)
{
    return std::fabs(raw) < kGuardThreshold;
}

// The frames in a row at which a memory's input (or what it gives) has stood still, counted
// up to the stretch after which it lets go.
struct StillRun
{
    int frames = 0;

    // A stretch at the rate, in frames.
    static int lengthAt(double sampleRate, double seconds = kSilentInputSeconds)
    {
        const double frames = seconds * sampleRate;
        return frames > 1.0 ? static_cast<int>(frames) : 1;
    }

    // One frame, still or not: whether the run has lasted the stretch.
    bool step(bool still, int length)
    {
        frames = still ? (frames < length ? frames + 1 : length) : 0;
        return frames >= length;
    }
};

// How a memory lets go of an offset or a drift far below 20 Hz once its input is silent:
// after the silent stretch its share toward 0 rises from nothing, over kLetGoRiseSeconds,
// to that of a one-pole of kLetGoSeconds, so that what it holds falls away with no thump
// (some 70 dB below an offset in the audible band at its loudest) and is below -120 dB of
// it some 1.7 s after the input stopped. Only a memory that stands all but still lets go of
// all of that: one slower than a one-pole of kHeldSeconds (its corner below 0.16 Hz), less
// of it the nearer it comes to that pace, and none one that moves quicker, which plays out
// on its own as it always did.
inline constexpr double kLetGoSeconds = 0.1;
inline constexpr double kLetGoRiseSeconds = 0.5;
inline constexpr double kHeldSeconds = 1.0;

struct SilentLetGo
{
    int after = 1;      // the frames of silence before the let-go starts
    int rise = 1;       // the frames over which its share rises
    double share = 0.0; // its share of a use once risen
    double held = 0.0;  // the share of a use of a one-pole of kHeldSeconds

    // For memories at the rate, each used on one frame in framesPerUse (memories taken in
    // turn on alternate frames: 2); the shares are per use, the stretches in frames.
    static SilentLetGo at(double sampleRate, int framesPerUse = 1)
    {
        SilentLetGo g;
        g.after = StillRun::lengthAt(sampleRate);
        g.rise = StillRun::lengthAt(sampleRate, kLetGoRiseSeconds);
        const double usesPerSecond = sampleRate / static_cast<double>(framesPerUse);
        g.share = -std::expm1(-1.0 / (kLetGoSeconds * usesPerSecond));
        g.held = -std::expm1(-1.0 / (kHeldSeconds * usesPerSecond));
        return g;
    }

    // What a StillRun of the let-go counts up to.
    int longest() const { return after + rise; }

    // The share at a run of still frames: 0 until the run has lasted the silent stretch.
    double shareAt(const StillRun& run) const
    {
        if (run.frames <= after) return 0.0;
        return share * static_cast<double>(run.frames - after) / static_cast<double>(rise);
    }

    // The part of the share s a memory that moves by ownShare a frame takes: all of it
    // standing still, none at kHeldSeconds or quicker.
    double forMemory(double s, double ownShare) const
    {
        return ownShare < held ? s * (1.0 - ownShare / held) : 0.0;
    }

    // One frame of the let-go at the share s, after the memory's own step; cleared once
    // too small to matter, so it never sinks into the denormal range.
    static void apply(double& memory, double s) { flushedOnePoleToward(memory, 0.0, s); }
    static void apply(StereoPair& memory, double s)
    {
        flushedOnePoleToward(memory, splat<StereoPair>(0.0), s);
    }
};
} // namespace taviromnivar
