// The tape machines' head bump with its centre jumping while quiet noise plays: the
// band-passes after the bump's accumulator, which holds a large, slowly moving value they
// keep out, read states left by the other centre and let a share of it through, a thump
// 14 dB above what either centre gives held. Their states are now carried to the new
// centre, and the jump is heard as a move.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taviromnivar::testing
{
namespace
{
// The setting at which KvaelGiask9 thumped: Input 0.89, Tilt 0.17, Shape 0.008, Flutter
// 0.97, FlutSpd 0, Bias 0.98, HeadBmp 0.5, Output 0.13.
const std::vector<float> kThumped = {0.890426f, 0.168416f, 0.00759982f, 0.965636f, 0.0f,
                                     0.976938f, 0.504143f, 0.889734f,   0.128452f};

const ControlPath kJumps[] = {
    {"KvaelGiask9", 0.5f, 7, {0.0f, 1.0f, 0.0f}, kThumped},
    {"KvaelGiask9", 0.5f, 7, {1.0f, 0.0f, 1.0f}, kThumped},
    {"KvaelGiask8", 0.5f, 7, {0.0f, 1.0f, 0.0f}, kThumped},
};

class HeadBumpJumps : public ::testing::TestWithParam<ControlPath>
{
};

// Noise at -20 dBFS for 1.5 s with HeadFrq jumping at 0.5 and 1 s, then silence: from the
// first jump on the output stays within 12 dB of the louder centre held from the start.
TEST_P(HeadBumpJumps, AreHeardAsMoves)
{
    const ControlPath& jump = GetParam();
    for (const float rate : {44100.0f, 96000.0f})
    {
        const auto from = static_cast<std::size_t>(0.5 * rate);
        const auto to = static_cast<std::size_t>(2.0 * rate);
        const double moved = peakDbOf(renderPath(jump, rate, 0.1, 1.5, 0.5), from, to);
        double held = -300.0;
        for (const float v : jump.values)
            held = std::max(held,
                            peakDbOf(renderPath({jump.effect, jump.others, jump.control, {v}, jump.pattern},
                                                rate, 0.1, 1.5, 0.5),
                                     from, to));
        EXPECT_LE(moved, held + 12.0) << ::testing::PrintToString(jump) << " at " << rate << " Hz: " << moved
                                      << " dBFS, held at most " << held;
    }
}

INSTANTIATE_TEST_SUITE_P(HeadFrq, HeadBumpJumps, ::testing::ValuesIn(kJumps));
} // namespace
} // namespace taviromnivar::testing
