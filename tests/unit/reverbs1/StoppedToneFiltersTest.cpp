// The one-pole filters on the way into and out of these reverbs stop where their tone
// control reaches its end (a share of 0, or of 1e-10 at the bottom of Dravazz's Brightness).
// Held there from the start they hold nothing; moved there while noise played they held
// their last values, fed them to the network or the output and kept an offset of up to full
// scale for ever. Now what is left fades as the same end held leaves it.
#include "unit/MoveTails.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const EndMove kStoppedFilters[] = {
    {"Dravazz", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1, 1.0f, 0.0f},        // Brightness
    {"Dravazz3", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1, 1.0f, 0.0f}, // Brightns
    {"Krikvoul", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 3, 0.0f, 1.0f},       // Darkness
    {"Krikvoul", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 2, 1.0f, 0.0f},       // Liteness
    {"Sifozz", {0.5f, 0.5f, 0.5f, 0.5f}, 2, 0.0f, 1.0f},               // Darkness
};

TEST(ReverbToneFilters, MovedToWhereTheyStopTheyLeaveNoOffset)
{
    for (const EndMove& c : kStoppedFilters)
        for (const float rate : {44100.0f, 192000.0f}) expectMoveEndsAsHeld(c, {.rate = rate});
}
} // namespace
} // namespace taviromnivar::testing
