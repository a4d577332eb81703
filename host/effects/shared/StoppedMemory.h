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

// Memories whose coefficient follows the input stop in silence rather than at a control's
// end. They let go once the input has stood still for kStoppedMemorySeconds: no sound
// stays that long below what silence gives (every sample under kSilentSample, -140 dBFS),
// so while sound plays they run as they always did.
//
// A sample this small is silence: the denormal guard's stand-in for it lies below 6e-8.
inline constexpr double kSilentSample = 1e-7;

// The frames in a row at which a memory has stood still, counted up to the stretch after
// which it lets go.
struct StillRun
{
    int frames = 0;

    // The stretch at the rate, in frames.
    static int lengthAt(double sampleRate)
    {
        const double frames = kStoppedMemorySeconds * sampleRate;
        return frames > 1.0 ? static_cast<int>(frames) : 1;
    }

    // One frame, still or not: whether the memory lets go at it.
    bool step(bool still, int length)
    {
        frames = still ? (frames < length ? frames + 1 : length) : 0;
        return frames >= length;
    }
};
} // namespace taviromnivar
