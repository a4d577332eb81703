// The seven-stage distortions: what they give once their input stops plays out as it did
// before they let go of anything in silence, within a decibel in the audible band wherever
// that is heard (above -90 dBFS), and is nowhere louder. The levels before are those of
// the effects as they stood then, window by window after each stop (RingOuts.h).
#include "RingOuts.h"

#include <gtest/gtest.h>

namespace taviromnivar::ringouts
{
namespace
{
// clang-format off
const RingCase kRingOuts[] = {
    // A highpass of some 1.3 Hz plays out in each kick gap (the let-go at 5 ms of silence
    // dropped what it held, 3 to 7 dB louder over 5-100 ms).
    {"Shyr", 44100.0, {0.67f, 0.811f, 0.071f, 0.252f, 0.538f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-29.1, -36.7, -47.3, -64.1, -112.7, -300.0}},
    {"Glu", 44100.0, {0.67f, 0.811f, 0.071f, 0.252f, 0.538f}, Input::Kicks, Holds::AsLoudAndNoLouder,
     {-47.0, -54.4, -64.9, -93.8, -141.1, -300.0}},
};
// clang-format on

TEST(SevenStage, RingOutAsBeforeLettingGoInSilence)
{
    for (const RingCase& c : kRingOuts) expectAsBefore(c);
}
} // namespace
} // namespace taviromnivar::ringouts
