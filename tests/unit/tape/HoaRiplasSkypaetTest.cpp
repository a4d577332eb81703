/*
 * Covers the three-control tape effect and the tapeIpsUsed helper that turns its speed setting
 * into the speed the sound uses. The record and display tests read the catalogue, while the others
 * run noise through an effect made for that test. Parameters are addressed by plain index here: 0
 * input trim, 1 tape speed, 2 output trim.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/HoaRiplasSkypaet.h"
#include "host/effects/shared/OxideHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Plain = HoaRiplasSkypaet::HoaRiplasSkypaet;

TEST(HoaRiplasSkypaet, RecordAndParameters)
{
    const RecordCase record[] = {
        {"HoaRiplasSkypaet",
         "Tape",
         428,
         true,
         3,
         "2022-11-21",
         {},
         "HoaRiplasSkypaet is the purer, simpler, early form of Hoa Riplas before all the features."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"HoaRiplasSkypaet", 0, "Input Trim", "dB", 0.5f, "  0.0000", true},
        {"HoaRiplasSkypaet", 1, "Tape Speed", "ips", 0.56234133f, " 16.3500", true},
        {"HoaRiplasSkypaet", 2, "Output Trim", "dB", 0.5f, "  0.0000", true},
    };
    expectParameters(params);
    // With the default these end points fit 1.5 + 148.5 * v^4: 0.56234133^4 is 0.1, which gives
    // 16.35.
    const DisplayCase displays[] = {{"HoaRiplasSkypaet", 1, 0.0f, "  1.5000"},
                                    {"HoaRiplasSkypaet", 1, 1.0f, "150.0000"}};
    expectDisplays(displays);
}

TEST(HoaRiplasSkypaet, TapeSpeedsUsedAreATenthFaster)
{
    // The displayed 1.5 and 150 come back times 1.1. A setting of 2.0 is outside the range and
    // gives a fixed 33 instead of following the curve upwards.
    EXPECT_NEAR(tapeIpsUsed(0.0f), 1.65, 1e-12);
    EXPECT_NEAR(tapeIpsUsed(1.0f), 165.0, 1e-9);
    EXPECT_EQ(tapeIpsUsed(2.0f), 33.0);
}

TEST(HoaRiplasSkypaet, OutputNeverExceedsTheOutputGain)
{
    // Input trim 1.0 is +18 dB and output trim 0.75 is (0.75 - 0.5) * 36 = +9 dB, a gain of about
    // 2.82. The limit is that gain, so what reaches the output trim may not pass 1; the 1e-12
    // allows for rounding.
    auto fx = makeAt<Plain>(44100.0f, {{0, 1.0f}, {2, 0.75f}});
    std::vector<double> in = noise(6000, 4u);
    for (double& v : in) v *= 5.0;
    const Stereo<double> out = runDouble(*fx, in);
    const double gain = std::pow(10.0, 9.0 / 20.0);
    for (double v : out.left) ASSERT_LE(std::fabs(v), gain + 1e-12);
}

TEST(HoaRiplasSkypaet, ANonNumberInputDoesNotStickInTheHead)
{
    auto fx = makeAt<Plain>(44100.0f);
    std::vector<double> in = noise(2000, 3u);
    // One bad sample early on leaves almost 2000 frames in which a value kept in feedback would
    // show.
    in[9] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(HoaRiplasSkypaet, FrameConventions)
{
    expectSeedsStepOncePerFrame<Plain>(noise(64, 2u));
    expectNoFramesChangeNothing<Plain>();
    expectInPlaceMatchesSeparate<Plain>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
