// The dithers and noise sources that let go in silence: what they give once their input
// stops is nowhere louder than before they let go of anything in silence, in the audible
// band wherever either is heard (above -90 dBFS), and what rings plays out as it did,
// within a decibel. The levels before are those of the effects as they stood then, window
// by window after each stop or along the fade (RingOuts.h).
#include "RingOuts.h"

#include <gtest/gtest.h>

namespace taviromnivar::ringouts
{
namespace
{
// clang-format off
const RingCase kRingOuts[] = {
    // A 30 Hz tone fading through -133 to -140 dBFS on a coarse grid: before, silence all along
    // (the let-go at 5 ms of quiet clicked a whole step there); at the end, where the fade gives
    // way to digital silence, the bursts the guard's stand-in made are gone.
    {"GreinTwervTrysveskZiadriang", 44100.0, {0.125f, 0.7f}, Input::QuietFade, Holds::NoLouder,
     {-46.5, -249.1, -457.6, -667.3, -40.8, -165.5}},
    // The cycle its feedback kept up after noise.
    {"GreinTwervTrysveskZiadriang", 44100.0, {0.5f, 0.5f}, Input::Burst, Holds::NoLouder,
     {-65.7, -63.8, -64.3, -68.2, -70.2, -96.8}},
    // At the coarsest grid its noise about an offset of a step: it fades with no thump (its
    // drop at 5 ms of silence gave one, 1.4 dB above the noise over 5-20 ms).
    {"LudrerkZiadriang", 48000.0, {1.0f, 1.0f}, Input::Burst, Holds::NoLouder,
     {-26.9, -29.0, -29.8, -29.7, -29.8, -29.9}},
    {"LudrerkZiadriang", 48000.0, {1.0f, 1.0f}, Input::Kicks, Holds::NoLouder,
     {-26.3, -29.0, -29.7, -29.8, -29.9, -300.0}},
    // The step a history left held: never held, so never dropped.
    {"Snoum", 48000.0, {0.0f, 0.813534f}, Input::Burst, Holds::NoLouder,
     {-32.8, -40.4, -51.0, -80.0, -166.3, -276.6}},
    // Its smoothers, which all but stop as the envelope falls, let go of what they hold with
    // no thump (the let-go at 5 ms of silence gave 2 to 8 dB more over 5-300 ms of each gap).
    {"Deflian", 48000.0, {0.981927f, 0.747208f, 0.703413f, 0.0f, 0.907313f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-48.6, -56.1, -66.8, -95.7, -165.6, -300.0}},
    {"Deflian", 48000.0, {0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f}, Input::DecayingTone, Holds::AsLoudAndNoLouder,
     {-17.4, -33.4, -34.0, -33.5, -33.2, -34.0}},
};
// clang-format on

TEST(Dithers, RingOutAsBeforeLettingGoInSilence)
{
    for (const RingCase& c : kRingOuts) expectAsBefore(c);
}
} // namespace
} // namespace taviromnivar::ringouts
