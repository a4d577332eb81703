// The side-channel one-pole filters: the side (difference) signal passes one one-pole
// low-pass while the mid (sum) is left alone; one effect keeps the low-passed side, the
// other what the low-pass takes away.
#pragma once

#include "StereoBassFrame.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::stereobass
{
enum class SideKeep
{
    Low,  // the low-passed side: treble moves to the centre
    High, // the side minus its low-pass: the bass becomes mono
};

// The coefficient of the side low-pass for a block. Below 44.1 kHz cutoff³ / scale can
// pass 1, and past 2 the recursion would grow without bound; it is held at 1, where the
// filter simply follows the side.
inline double sideFilterAmount(float cutoff, float sampleRate)
{
    const double c = static_cast<double>(cutoff);
    const double amount = c * c * c / overallScale(sampleRate);
    return amount < 1.0 ? amount : 1.0;
}

// One frame: the side low-pass steps, then mid and kept side decode to left and right.
// With "Cutoff" moved to 0 the low-pass stops where it is: held, what it last had would stay
// in the output as an offset for ever, on opposite signs left and right. It lets go
// instead (StoppedMemory.h); held at 0 from the start it never leaves 0.
inline void sideOnePoleFrame(double& left, double& right, double& sideFilter, double amount,
                             const StoppedMemoryRelease& release, SideKeep keep)
{
    const double mid = right + left;
    const double side = left - right;
    stepOrRelease(sideFilter, side, amount, release);
    clearNonFinite(sideFilter);
    const double kept = keep == SideKeep::Low ? sideFilter : side - sideFilter;
    left = (kept + mid) * 0.5;
    right = (mid - kept) * 0.5;
}
} // namespace taviromnivar::stereobass
