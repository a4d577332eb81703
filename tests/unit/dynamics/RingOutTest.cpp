// The dynamics effects that let go in silence: what they give once their input stops plays
// out as it did before they let go of anything in silence, within a decibel in the audible
// band wherever that is heard (above -90 dBFS), and is nowhere louder. The levels before
// are those of the effects as they stood then, window by window after each stop or along
// the tone (RingOuts.h).
#include "RingOuts.h"

#include <gtest/gtest.h>

namespace taviromnivar::ringouts
{
namespace
{
// clang-format off
const RingCase kRingOuts[] = {
    // A tone decaying through -140 dBFS, where its ratio comes to rest.
    {"Robryng", 48000.0, {0.7f, 0.0f, 1.0f}, Input::DecayingTone, Holds::AsLoudAndNoLouder,
     {-12.7, -42.3, -72.3, -102.3, -132.3, -156.0}},
    // Its bottom crossover near 0.04 Hz under a lifted bass band: kicks leave no thump.
    {"T2Krizz", 48000.0, {0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.3f, 0.5f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-38.6, -45.7, -55.9, -85.7, -143.0, -300.0}},
    // At BassSus 1, where its upper filter all but stops below the threshold.
    {"Vikriand", 48000.0, {0.95f, 0.3f, 1.0f, 0.0f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-65.8, -73.3, -83.8, -112.8, -174.2, -300.0}},
};
// clang-format on

TEST(Dynamics, RingOutAsBeforeLettingGoInSilence)
{
    for (const RingCase& c : kRingOuts) expectAsBefore(c);
}
} // namespace
} // namespace taviromnivar::ringouts
