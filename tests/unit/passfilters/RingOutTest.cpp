// The variable-slope pass filters: what they give once their input stops plays out as it
// did before they let go of anything in silence, within a decibel in the audible band
// wherever that is heard (above -90 dBFS), and is nowhere louder. The levels before are
// those of the effects as they stood then, window by window after each stop (RingOuts.h).
#include "RingOuts.h"

#include <gtest/gtest.h>

namespace taviromnivar::ringouts
{
namespace
{
// clang-format off
const RingCase kRingOuts[] = {
    // At either end of the level control, where silence stops the smoothers: the let-go at 5 ms
    // of it gave 2 to 6 dB more over 5-300 ms.
    {"Boagraem2", 48000.0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-60.5, -68.1, -78.7, -107.7, -157.5, -300.0}},
    {"Boagraem2", 48000.0, {0.5f, 0.0f, 0.5f, 1.0f}, Input::Burst, Holds::AsLoudAndNoLouder,
     {-27.3, -34.9, -45.5, -74.5, -155.9, -157.5}},
    {"Vaebliand2", 48000.0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-56.3, -63.9, -74.5, -103.5, -180.4, -300.0}},
    {"Vaebliand2", 48000.0, {0.1f, 1.0f, 1.0f, 0.7f}, Input::Burst, Holds::AsLoudAndNoLouder,
     {-19.7, -27.3, -37.9, -66.9, -153.0, -168.0}},
};
// clang-format on

TEST(PassFilters, RingOutAsBeforeLettingGoInSilence)
{
    for (const RingCase& c : kRingOuts) expectAsBefore(c);
}
} // namespace
} // namespace taviromnivar::ringouts
