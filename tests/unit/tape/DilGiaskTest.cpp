/*
 * Drives one tape effect through the shared helpers: the record, parameter and typed-text tables
 * are checked first, then the sound. Each audio test builds its own effect at 44100 Hz with chosen
 * parameters, so no filter state passes between tests. Expected samples are worked out by hand or
 * taken from the input itself.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/DilGiask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Dil = DilGiask::DilGiask;

// The order must stay that of the parameter indices 0 to 4 in the table below, since these values
// are passed as indices.
enum
{
    kLouder,
    kSofter,
    kRazoda,
    kOutput,
    kDryWet
};

TEST(DilGiask, RecordAndParameters)
{
    const RecordCase record[] = {{"DilGiask",
                                  "Tape",
                                  422,
                                  true,
                                  5,
                                  "2022-11-21",
                                  {},
                                  "DilGiask is a minimalist, cleaner analog tape emulation."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"DilGiask", 0, "Louder", "", 0.5f, "  1.0000", true},
        {"DilGiask", 1, "Softer", "", 0.5f, "  0.5000", true},
        {"DilGiask", 2, "Razoda", "", 0.5f, "  0.5000", true},
        {"DilGiask", 3, "Output", "", 0.5f, "  1.0000", true},
        {"DilGiask", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    // Louder and Output show twice their value, so typing 2 stores 1.0 and 0.5 stores 0.25. Index
    // 5 is one past the last parameter and must be refused.
    const TypedCase typed[] = {{"DilGiask", 0, "2", true, 1.0f},
                               {"DilGiask", 3, "0.5", true, 0.25f},
                               {"DilGiask", 5, "1", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(DilGiask, WithoutCutOrSofteningTheInputPasses)
{
    auto fx = makeAt<Dil>(44100.0f, {{kSofter, 0.0f}, {kRazoda, 1.0f}});
    std::vector<double> in = noise(500, 4u);
    // Compared exactly: the default gains must multiply by precisely one.
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(DilGiask, FullSofteningShapesTheWholeSignal)
{
    auto fx = makeAt<Dil>(44100.0f, {{kSofter, 1.0f}, {kRazoda, 1.0f}});
    const Stereo<double> out = runDouble(*fx, constant(4, 0.5, -0.5));
    // For 0.5 the cosine is 0.7071, so c is 0.2929 and the output 0.2071, mirrored on the right.
    const double c = 1.0 - std::cos(0.5 * 1.57079633);
    EXPECT_DOUBLE_EQ(out.left[3], 0.5 - c);
    EXPECT_DOUBLE_EQ(out.right[3], -0.5 + c);
}

TEST(DilGiask, TheLowCutRemovesASteadyOffset)
{
    auto fx = makeAt<Dil>(44100.0f, {{kSofter, 0.0f}, {kRazoda, 0.0f}});
    const Stereo<double> out = runDouble(*fx, constant(30000, 0.5));
    // The first frame still carries the step; 30000 frames later, about 0.68 s, the offset must be
    // gone.
    EXPECT_GT(out.left[0], 0.45);
    EXPECT_LT(std::fabs(out.left[29999]), 0.01);
}

TEST(DilGiask, ANonNumberInputDoesNotStickInTheCascade)
{
    auto fx = makeAt<Dil>(44100.0f);
    std::vector<double> in = noise(2000, 8u);
    in[3] = std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(DilGiask, FrameConventions)
{
    expectSeedsStepOncePerFrame<Dil>(noise(64, 2u));
    expectNoFramesChangeNothing<Dil>();
    expectFloatIsTheDoubleDithered<Dil>(noise(64, 2u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
