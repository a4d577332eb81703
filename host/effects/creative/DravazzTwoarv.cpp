/*
 * Plays each channel back from a ring through a read point that a slow sine moves, which bends the
 * pitch up and down. Each frame moves the shared sweep phase, writes the input, advances the write
 * position and only then reads, as readRing counts its offset from the advanced position. The
 * right channel reads a quarter turn ahead of the left, so the two bend at different moments.
 */
#include "DravazzTwoarv.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::DravazzTwoarv
{
TAVIR_REGISTER_EFFECT(DravazzTwoarv, creative::kEffectsCategory, 218, false,
                      "DravazzTwoarv is the stereo vibrato from the original Dravazz reverb.", "2023-04-23",
                      {"Latest"})

namespace
{
// The ring read at the given offset past the write position, linearly interpolated.
double readRing(const double* ring, double offset, int32 writeIndex)
{
    // An offset of 10.25 takes 0.75 of the slot 10 past the write position and 0.25 of the one
    // after. Each slot wraps on its own, since the second can pass the ring's end while the first
    // does not.
    const int32 whole = truncateToInt(offset + static_cast<double>(writeIndex));
    const double fraction = offset - std::floor(offset);
    int32 first = whole;
    if (first > kRingSlots - 1) first -= kRingSlots;
    int32 second = whole + 1;
    if (second > kRingSlots - 1) second -= kRingSlots;
    return (1.0 - fraction) * ring[first] + fraction * ring[second];
}
// The sine of a phase that often holds still (without Drift it never moves): the last
// result is kept with the bits of its argument and given again for the same bits.
struct HeldSine
{
    bool held = false;
    std::uint64_t argument = 0;
    double value = 0.0;

    double of(double x)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        // Bits rather than values are compared: +0 and -0 are equal as values, but their sines
        // differ in sign.
        if (!held || bits != argument)
        {
            held = true;
            argument = bits;
            value = std::sin(x);
        }
        return value;
    }
};
} // namespace

template <typename T> void DravazzTwoarv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = std::pow(static_cast<double>(param[kDrift]), 3.0) * 0.001;
    const double wet = static_cast<double>(param[kDryWet]);
    // One per channel: the two phases differ, so a shared one would be overwritten on every call
    // and never give its result again.
    HeldSine sineL;
    HeldSine sineR;

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double dryL = left;
                         const double dryR = right;
                         sweepPhase += rate * sweepSpeed;
                         if (sweepPhase > kTwoPi)
                         {
                             // Each new turn takes its speed from the left dither seed as it
                             // stands: a seed of 2000000000 gives about 0.553.
                             sweepPhase = 0.0;
                             sweepSpeed = 0.4294967295 + static_cast<double>(ditherSeedL) * 6.18e-11;
                         }
                         delayL[writeIndex] = dryL;
                         delayR[writeIndex] = dryR;
                         advanceRingPosition(writeIndex, kRingSlots - 1);
                         // The offset runs from 0 to 254 slots; at phase 0 it is 127 on the left
                         // and 254 on the right.
                         const double offsetL = (sineL.of(sweepPhase) + 1.0) * 127.0;
                         const double offsetR = (sineR.of(sweepPhase + kHalfPi) + 1.0) * 127.0;
                         left = readRing(delayL, offsetL, writeIndex);
                         right = readRing(delayR, offsetR, writeIndex);
                         left = creative::dryWetBlend(dryL, left, wet);
                         right = creative::dryWetBlend(dryR, right, wet);
                     });
}

template void DravazzTwoarv::processSamples<float>(float**, float**, int32);
template void DravazzTwoarv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DravazzTwoarv
