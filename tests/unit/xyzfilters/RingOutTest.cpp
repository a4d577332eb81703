// The distorted digital filters whose stages lift what passes them: what they give once
// their input stops plays out as it did before they let go of anything in silence, within
// a decibel in the audible band wherever that is heard (above -90 dBFS), and is nowhere
// louder. The levels before are those of the effects as they stood then, window by window
// after each stop (RingOuts.h), on the inputs with their silence replaced by a floor that
// no guard stands in for: their rings without the rumble they lifted the guard's stand-in
// for silence into.
#include "RingOuts.h"

#include <gtest/gtest.h>

namespace taviromnivar::ringouts
{
namespace
{
// clang-format off
const RingCase kRingOuts[] = {
    // Its 32 Hz band after noise (the let-go at 5 ms of silence cut it to -27 dBFS 20-50 ms
    // on, where it rings at -15, and to -42 against -25 50-100 ms on).
    {"TSnotux", 44100.0, {0.5f, 0.2f, 1.0f, 1.0f}, Input::Burst, Holds::AsLoudAndNoLouder,
     {-9.6, -15.2, -24.6, -39.1, -119.1, -415.0}},
    // Its bass ring in every gap of a kick train.
    {"TSnotux", 44100.0, {0.73f, 0.115f, 0.78f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-7.3, -7.9, -10.0, -15.3, -28.1, -300.0}},
    // A wet share of its staggered bands after noise.
    {"TZaekias", 44100.0, {0.6f, 0.04f, 0.176f, 0.106f, 0.28f}, Input::Burst, Holds::AsLoudAndNoLouder,
     {-32.1, -35.7, -44.9, -72.9, -123.5, -236.1}},
    // First and Last at opposite ends, where the stages lift the most.
    {"TZaekias", 44100.0, {0.5f, 0.02f, 1.0f, 0.96f, 1.0f}, Input::Burst, Holds::AsLoudAndNoLouder,
     {-16.1, -21.8, -54.9, -38.2, -122.4, -257.3}},
    // Where its drive lifts a steady input: a kick train, and a tone that decays through
    // -140 dBFS.
    {"TVaebliand", 48000.0, {0.7f, 0.1f, 1.0f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-24.7, -32.3, -42.8, -63.8, -141.3, -300.0}},
    {"TVaebliand", 48000.0, {0.8f, 0.15f, 1.0f, 1.0f}, Input::DecayingTone, Holds::AsLoudAndNoLouder,
     {-11.6, -11.9, -13.5, -19.3, -35.9, -68.0}},
};
// clang-format on

TEST(TFilters, RingOutAsBeforeLettingGoInSilence)
{
    for (const RingCase& c : kRingOuts) expectAsBefore(c);
}
} // namespace
} // namespace taviromnivar::ringouts
