// The right channel takes the left one's softening cosine where their angles have the same
// bits: with the same material in both channels it does, with other material beside it it
// does not, and each channel's output is the same to the bit either way.
#include "unit/ChannelsApart.h"
#include "host/effects/tape/KvaelGiask6.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
TEST(KvaelGiask6, EachChannelIsTheSameBesideAnyOther)
{
    for (const float rate : {44100.0f, 96000.0f}) checkChannelsApart<KvaelGiask6::KvaelGiask6>(rate);
}
} // namespace
} // namespace taviromnivar::testing
