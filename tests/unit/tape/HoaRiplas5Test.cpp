/*
 * Checks one tape effect through its public face: the catalogue record, the parameter texts, and
 * the samples that come out of it. The sound tests build an effect with makeAt at a chosen rate
 * and settings, push noise through runDouble and judge the left output. Inputs come from seeded
 * noise, and no effect is shared between tests.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/HoaRiplas5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Oxide = HoaRiplas5::HoaRiplas5;

// Used as parameter indices in the makeAt lists, so the order must match the table in the next
// test, with Input Trim at 0 and Inv/Dry/Wet at 6.
enum
{
    kInputTrim,
    kTapeHigh,
    kTapeLow,
    kFlutter,
    kNoise,
    kOutputTrim,
    kInvDryWet
};

TEST(HoaRiplas5, RecordAndParameters)
{
    const RecordCase record[] = {{"HoaRiplas5",
                                  "Tape",
                                  426,
                                  true,
                                  7,
                                  "2022-11-21",
                                  {},
                                  "HoaRiplas5 is the old school, heavily colored Tavirro tape emulation."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"HoaRiplas5", 0, "Input Trim", "dB", 0.5f, "  0.0000", true},
        {"HoaRiplas5", 1, "Tape High", "ips", 0.56234133f, " 16.3500", true},
        {"HoaRiplas5", 2, "Tape Low", "ips", 0.56234133f, " 16.3500", true},
        {"HoaRiplas5", 3, "Flutter", "", 0.5f, "  0.5000", true},
        {"HoaRiplas5", 4, "Noise", "", 0.5f, "  0.5000", true},
        {"HoaRiplas5", 5, "Output Trim", "dB", 0.5f, "  0.0000", true},
        {"HoaRiplas5", 6, "Inv/Dry/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    // Tape High stops at 1.0 whether 150 or 500 is typed, but a trim may leave the range: 36 dB
    // gives 36 / 36 + 0.5 = 1.5. Typing 0 for Inv/Dry/Wet gives 0.5, the dry middle. Index 7 is
    // one past the last parameter and is refused.
    const TypedCase typed[] = {{"HoaRiplas5", 1, "150", true, 1.0f}, {"HoaRiplas5", 1, "500", true, 1.0f},
                               {"HoaRiplas5", 2, "0", true, 0.0f},   {"HoaRiplas5", 0, "36", true, 1.5f},
                               {"HoaRiplas5", 6, "0", true, 0.5f},   {"HoaRiplas5", 7, "0", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(HoaRiplas5, HalfInvDryWetReturnsTheInput)
{
    auto fx = makeAt<Oxide>(44100.0f, {{kInvDryWet, 0.5f}});
    const std::vector<double> in = noise(2000, 5u);
    // Compared without tolerance, so even a rounding difference on the dry path fails.
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(HoaRiplas5, TheChainStaysBoundedAndColoured)
{
    // An input trim of 1.0 is +18 dB.
    auto fx = makeAt<Oxide>(48000.0f, {{kInputTrim, 1.0f}});
    std::vector<double> in = noise(8000, 12u);
    const Stereo<double> out = runDouble(*fx, in);
    double peak = 0.0, diff = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        peak = std::max(peak, std::fabs(out.left[i]));
        diff = std::max(diff, std::fabs(out.left[i] - in[i]));
    }
    EXPECT_LT(peak, 1.6);
    // The lower limit keeps an effect that merely passes its input from satisfying the peak test.
    EXPECT_GT(diff, 0.05);
}

TEST(HoaRiplas5, TypedFlutterBeyondTheRangeStaysInsideTheRing)
{
    auto fx = makeAt<Oxide>(192000.0f, {{kFlutter, 20.0f}});
    const Stereo<double> out = runDouble(*fx, noise(20000, 2u));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(HoaRiplas5, ANonNumberInputDoesNotStickInTheHead)
{
    auto fx = makeAt<Oxide>(44100.0f);
    std::vector<double> in = noise(2000, 3u);
    // Output 9 is checked too, so the bad value must neither come out nor stay in the state.
    in[9] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(HoaRiplas5, FrameConventions)
{
    expectSeedsStepOncePerFrame<Oxide>(noise(64, 2u));
    expectNoFramesChangeNothing<Oxide>();
    expectInPlaceMatchesSeparate<Oxide>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
