/*
 * Checks the Zhunult effect: its catalogue data, then the delay set by its one parameter, from
 * none at 0 to about 70 samples at 1 for 44.1 kHz. A run at a very high rate makes sure that the
 * output stays finite. Each sound test uses a new instance, so the delay line starts empty.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/Zhunult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
TEST(Zhunult, RecordAndParameter)
{
    // The parameter count of 1 has to match the single row in params, and the empty list stands
    // for an effect without collections.
    const RecordCase record[] = {{"Zhunult",
                                  "Lo-Fi",
                                  305,
                                  false,
                                  1,
                                  "2022-11-21",
                                  {},
                                  "Zhunult is the flutter from KvaelGiask6, standalone."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {{"Zhunult", 0, "Zhunult", "", 0.0f, "  0.0000", true}};
    expectParameters(params);
}

TEST(Zhunult, AtZeroTheSoundPassesUnchanged)
{
    // No parameter is set because the default is already 0, so this also covers the effect as it
    // is first loaded.
    auto fx = makeAt<Zhunult::Zhunult>(44100.0f);
    const std::vector<double> in = noise(3000, 6u);
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(Zhunult, FullSettingDelaysByUpToSeventySamples)
{
    auto fx = makeAt<Zhunult::Zhunult>(44100.0f, {{0, 1.0f}});
    // With the impulse at index 0, the index of an output sample is its delay. The first 65
    // outputs must be practically silent, and the window from 65 to 74 must hold a peak above 0.5,
    // which leaves room for a delay between two samples that spreads the impulse.
    std::vector<double> in(200, 0.0);
    in[0] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    double early = 0.0, late = 0.0;
    for (std::size_t i = 0; i < 65; ++i) early = std::max(early, std::fabs(out.left[i]));
    for (std::size_t i = 65; i < 75; ++i) late = std::max(late, std::fabs(out.left[i]));
    EXPECT_LT(early, 1e-6);
    EXPECT_GT(late, 0.5);
}

TEST(Zhunult, VeryHighRatesKeepTheTapsInsideTheRing)
{
    // At 768 kHz the 40000 samples last about 52 ms.
    auto fx = makeAt<Zhunult::Zhunult>(768000.0f, {{0, 1.0f}});
    const Stereo<double> out = runDouble(*fx, noise(40000, 1u));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(Zhunult, FrameConventions)
{
    expectSeedsStepOncePerFrame<Zhunult::Zhunult>(noise(64, 2u));
    expectNoFramesChangeNothing<Zhunult::Zhunult>();
    expectInPlaceMatchesSeparate<Zhunult::Zhunult>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
