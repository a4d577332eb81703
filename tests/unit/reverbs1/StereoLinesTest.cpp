#include "host/effects/reverbs1/StereoLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Line = reverbs1::StereoLine<16>;

struct Block
{
    int32 length;
    int32 accesses;
};

struct RunCase
{
    const char* name;
    int32 startPosition;
    std::vector<Block> blocks;
};

// A line accessed through runs, one a block, gives the values and ends at the positions
// of its twin accessed directly: across wraps, at a length of 0 and at the last slot, and
// from a position beyond a length shortened between blocks.
TEST(StereoLines, ALineRunGivesTheLinesOwnAccesses)
{
    const RunCase cases[] = {
        {"wraps within one block", 1, {{5, 23}}},
        {"length zero", 0, {{0, 7}}},
        {"the last slot", 14, {{15, 40}}},
        {"shortened below the position", 1, {{12, 11}, {3, 9}, {12, 30}}},
        {"one access a block", 2, {{4, 1}, {4, 1}, {2, 1}, {9, 1}, {0, 1}, {6, 1}}},
    };
    for (const RunCase& c : cases)
    {
        Line direct;
        Line run;
        direct.position = run.position = c.startPosition;
        double next = 1.0;
        for (const Block& block : c.blocks)
        {
            direct.length = run.length = block.length;
            reverbs1::StereoLineRun<Line> held(run);
            for (int32 i = 0; i < block.accesses; ++i)
            {
                const StereoPair in{next, -next * 0.5};
                next += 1.0;
                const StereoPair expected = direct.access(in);
                const StereoPair got = held.access(in);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got[0]), std::bit_cast<std::uint64_t>(expected[0]))
                    << c.name;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got[1]), std::bit_cast<std::uint64_t>(expected[1]))
                    << c.name;
            }
        }
        EXPECT_EQ(run.position, direct.position) << c.name;
        for (int32 s = 0; s < Line::capacity; ++s)
        {
            EXPECT_EQ(run.slots[s][0], direct.slots[s][0]) << c.name << " slot " << s;
            EXPECT_EQ(run.slots[s][1], direct.slots[s][1]) << c.name << " slot " << s;
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
